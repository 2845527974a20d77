#include "picture/ColorNumbersText.h"

#include "levels/LevelData.h"

namespace Cobaltine::Tintwork {

void ColorNumbersText::OnPopulateMesh(Engine::UIMesh& mesh) {
    const std::vector<Engine::UIVertex>& glyphs = GlyphStream();
    if (glyphs.empty() || !levelData || !levelData->LevelFileData()) {
        Text::OnPopulateMesh(mesh); // the plain digits, as laid out
        return;
    }
    ColorNumberLayout::Build(*levelData, glyphs, settings, numbers);
    MeshFromStream(numbers, mesh);
}

} // namespace Cobaltine::Tintwork
