#pragma once
// One palette colour in the game screen's palette row: a round swatch tinted with the colour, its
// number, a progress ring around the swatch (the share of the colour's regions coloured), a
// selection ring outside that and a finished mark. Items are pooled by the ColorList and reset by
// Setup whenever they are reused. Data is unused (the colour index is Index()).
//
// States: available (number shown), selected (ring shown), finished (number hidden, check shown);
// selected and finished can coexist.
#include "common/Types.h"
#include "engine/Routine.h"
#include "ui/lists/ClickableListItem.h"

namespace Engine {
class GameObject;
class Text;
class UIImage;
} // namespace Engine

namespace Cobaltine::Tintwork {

class ProgressRing;

class ColorListItem : public ClickableListItem<int> {
public:
    // Seconds from SetCompleted to hiding coloringpallete.
    static constexpr float CompletedHideDelay = 0.6f;

    // --- configuration (set by Build) ---
    Engine::UIImage* colorImage = nullptr;
    Engine::Text* numberText = nullptr;
    Engine::GameObject* completedObj = nullptr;
    Engine::GameObject* selectedObj = nullptr;
    Engine::GameObject* coloringpallete = nullptr;
    ProgressRing* progressRing = nullptr;

    // The item template: builds one item under parent and returns its object.
    static Engine::GameObject& Build(Engine::GameObject& parent);

    void Setup(RgbaColor color, int number);
    void SetSelected(bool isSelected);
    // Number hidden, mark shown, one vibration; coloringpallete hides 0.6 s later.
    void SetCompleted();
    bool IsCompleted() const;
    // The ring shows coloured / total (a colour without regions shows a full ring).
    void SetProgress(int coloured, int total);
    int ProgressColoured() const { return progressColoured; }
    int ProgressTotal() const { return progressTotal; }
    // The ring's arc for a palette colour: the colour a little darker, so light colours still show
    // against the track and the white bar.
    static RgbaColor RingColor(RgbaColor color);
    // The ring's track: the part of the ring not yet coloured.
    static RgbaColor RingTrackColor();

private:
    Engine::Routine complet();

    int progressColoured = 0, progressTotal = 0;
};

} // namespace Cobaltine::Tintwork
