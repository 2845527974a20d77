/*
 * Polls the keyboard once a frame and turns keys into calls on the screen's picture surface,
 * palette and hint button. One gate runs before the actions in each update, so the handlers behind
 * it use the picture area and the palette without checking them again. Panning reads held keys and
 * scales by frame time; zoom, colour picking and the hint react to the press itself.
 */
#include "ui/game/GameKeyboard.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "picture/PictureArea.h"
#include "picture/PictureScrollArea.h"
#include "ui/game/ColorList.h"
#include "ui/game/ColorListItem.h"
#include "ui/game/GameScreen.h"
#include "ui/popups/PopupManager.h"
#include "ui/screens/ScreenManager.h"

#include <algorithm>
#include <vector>

namespace Cobaltine::Tintwork {

using Engine::Input;
using Engine::KeyCode;

bool GameKeyboard::Active() const {
    if (!screen || !screen->pictureArea || !screen->colorList)
        return false;
    if (!ScreenManager::Exists() || ScreenManager::Instance()->CurrentScreen() != screen)
        return false;
    if (PopupManager::Exists() && PopupManager::Instance()->TopPopup())
        return false;
    return !screen->IsCompletedShown();
}

void GameKeyboard::OnUpdate() {
    if (!Active())
        return;
    Pan();
    Zoom();
    PickColour();
    if (Input::GetKeyDown(KeyCode('h')) && screen->hintButton)
        screen->hintButton->Press();
}

void GameKeyboard::Pan() {
    const float right = float(Input::GetKey(KeyCode::RightArrow)) - float(Input::GetKey(KeyCode::LeftArrow));
    const float up = float(Input::GetKey(KeyCode::UpArrow)) - float(Input::GetKey(KeyCode::DownArrow));
    PictureScrollArea* surface = screen->pictureArea->pictureScrollArea;
    const Engine::RectTransform* view = surface ? surface->RectT() : nullptr;
    // Opposite arrows held together cancel to 0 and count as no movement.
    if ((right == 0 && up == 0) || !view)
        return;
    // The view moves right (and up): the content under it moves the other way.
    const float step = PanViewsPerSecond * GetScene().DeltaTime();
    // At 60 frames a second and a view 1000 units wide, one frame pans 0.75 / 60 * 1000 = 12.5
    // units.
    surface->PanBy({-right * step * view->Width(), -up * step * view->Height()});
}

void GameKeyboard::Zoom() {
    PictureScrollArea* surface = screen->pictureArea->pictureScrollArea;
    if (!surface)
        return;
    const bool in = Input::GetKeyDown(KeyCode('+')) || Input::GetKeyDown(KeyCode('='));
    const bool out = Input::GetKeyDown(KeyCode('-'));
    // Pressing both directions in one frame does nothing. The two factors are reciprocal, so +
    // then - returns to the same scale unless a limit cut one short.
    if (in != out)
        surface->ZoomAroundCentre(in ? KeyZoomStep : 1 / KeyZoomStep);
}

void GameKeyboard::PickColour() {
    ColorList& palette = *screen->colorList;
    const int count = int(palette.Items().size());
    if (count == 0)
        return;
    for (int n = 0; n <= 9; ++n)
        if (Input::GetKeyDown(KeyCode(int32_t('0' + n)))) {
            const int index = n == 0 ? 9 : n - 1; // "0" is colour 10
            if (index < count)
                palette.Select(index);
            // A digit beyond the palette's end still ends the search; with two digits pressed in
            // one frame the lower wins.
            return;
        }
    const bool previous = Input::GetKeyDown(KeyCode('[')), next = Input::GetKeyDown(KeyCode(']'));
    if (previous == next)
        return;
    // Along the row as the player sees it (finished colours may have moved to its end or left it).
    const std::vector<int> row = palette.RowOrder();
    if (row.empty())
        return;
    const auto at = std::find(row.begin(), row.end(), palette.SelectedColorIndex());
    const int n = int(row.size());
    // A selected colour missing from the row enters it at the near end: next starts at the first,
    // previous at the last.
    const int i = at == row.end() ? (next ? 0 : n - 1) : int(at - row.begin()) + (next ? 1 : -1);
    // Adding n before the second remainder keeps the index from going negative: with n = 5,
    // stepping back from 0 gives -1, then 4.
    palette.Select(row[size_t((i % n + n) % n)]);
}

} // namespace Cobaltine::Tintwork
