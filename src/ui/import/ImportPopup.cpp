/*
 * Builds the import dialog once, with the widgets of all four stages side by side in one panel,
 * and then moves between stages by switching those widgets on and off. Build stores a pointer to
 * each widget it will need again, and the Show methods use these unchecked, so nothing else may
 * run before it. Each Show method fills in its own texts and hands over to ShowOnly, which sets
 * the stage, the panel height and the visible widgets. Player input leaves through the two hooks
 * or as a close action, and the handlers for the hooks check the stage first.
 */
#include "ui/import/ImportPopup.h"

#include "engine/GameObject.h"
#include "engine/gfx/Text.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/UIImage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "ui/popups/PopupFit.h"
#include "ui/theme/Theme.h"
#include "ui/theme/UiFactory.h"

#include <algorithm>
#include <cctype>

namespace Cobaltine::Tintwork {
using namespace UiFactory;

namespace {
// The panel fits a landscape window's canvas (about 1080 units high) with room around it.
constexpr Vec2 PanelSize = {900, 1000};
constexpr float ProgressWidth = 720, ProgressHeight = 36;
constexpr float ColorButtonWidth = 150;

// Anchors a button to the panel's bottom centre. With the pivot moved to the middle, x and y name
// the button's centre, so y puts its lower edge SpaceL above the panel's bottom at whatever height
// ShowOnly gives the panel.
Engine::Button& Action(Engine::GameObject& panel, const char* name, const char* text, RgbaColor fill,
                       RgbaColor ink, float x, float width = 340) {
    const float y = Theme::SpaceL + Theme::ButtonHeight / 2;
    Engine::Button& b =
        TextButton(panel, name, text, fill, ink, {0.5f, 0}, {width, Theme::ButtonHeight}, {x, y});
    Engine::UIObject::RectOf(b.Object()).SetPivot({0.5f, 0.5f});
    return b;
}
} // namespace

// Creates every stage's widgets up front, so a later stage change only toggles objects and creates
// none. The handlers capture the popup by reference and read its hooks at click time, which lets
// the controller set or clear the hooks after Build.
ImportPopup& ImportPopup::Build(Engine::GameObject& parent) {
    Engine::GameObject& root = Layer(parent, "import_popup");
    Popup::AddDimmedBackdrop(root);
    // The panel zooms in when shown (its scale is the popup's animation); the frame around it is
    // scaled to fit a short landscape screen with room for a banner.
    Engine::GameObject& fit = Engine::UIObject::Create("fit", root);
    Place(fit, {0.5f, 0.5f}, PanelSize);
    Engine::GameObject& panel = Engine::UIObject::Create("panel", fit);
    Place(panel, {0.5f, 0.5f}, PanelSize);
    auto& panelImage = panel.AddComponent<Engine::UIImage>();
    panelImage.SetColor(Theme::Colors::Surface());
    panelImage.SetCornerRadius(Theme::RadiusL);
    // The zoom animates the inner panel while OnUpdate scales the outer frame. Pointing both at
    // the same rectangle would make the two scales overwrite each other.
    auto& popup = root.AddConfigured<ImportPopup>([&](ImportPopup& p) {
        p.animType = AnimType::Zoom;
        p.animDuration = Theme::PopupAnim;
        p.animContainer = &Engine::UIObject::RectOf(panel);
        p.fitFrame = &Engine::UIObject::RectOf(fit);
    });

    popup.titleText = &Label(panel, "title", "", Theme::TextHeading, Theme::Colors::Ink());
    Place(popup.titleText->Object(), {0.5f, 1}, {PanelSize.x - 2 * Theme::SpaceL, 100}, {0, -Theme::SpaceM});

    // Working: a sentence over the bar, in the middle of the panel.
    popup.statusText = &Label(panel, "status", "", Theme::TextBody, Theme::Colors::InkSoft());
    Place(popup.statusText->Object(), {0.5f, 0.5f}, {ProgressWidth, 100}, {0, 70});
    Engine::GameObject& bar = Engine::UIObject::Create("progress_bar", panel);
    Place(bar, {0.5f, 0.5f}, {ProgressWidth, ProgressHeight}, {0, -10});
    Panel(bar, "track", Theme::Colors::SurfaceDim(), ProgressHeight / 2);
    Engine::UIImage& fill = Panel(bar, "fill", Theme::Colors::Accent(), ProgressHeight / 2);
    // The fill is a child of the bar, so its anchors are fractions of the bar's width; SetProgress
    // relies on that.
    popup.progressFill = &Engine::UIObject::RectOf(fill.Object());
    popup.progressBar = &bar;

    // Preview: the picture in a frame under the title, the colour counts under it.
    // Centred in the band between the title and the colour counts, so a wide picture sits in the
    // middle of it.
    Engine::GameObject& frame = Engine::UIObject::Create("preview_frame", panel);
    // Measured from the panel's top to the frame's centre: a full 540 frame reaches from 142 to
    // 682 below the top. The centred pivot set next keeps the middle in place when ShowPreview
    // shrinks the frame to the picture's shape.
    Place(frame, {0.5f, 1}, {popup.frameSize, popup.frameSize}, {0, -412});
    Engine::UIObject::RectOf(frame).SetPivot({0.5f, 0.5f});
    Engine::UIImage& frameBack = Panel(frame, "background", Theme::Colors::SurfaceDim(), Theme::RadiusS);
    // The negative and positive offsets push the background SpaceS beyond the frame on each side,
    // so it shows as a border around the picture and follows the frame's size.
    Stretch(frameBack.Object(), {-Theme::SpaceS, -Theme::SpaceS}, {Theme::SpaceS, Theme::SpaceS});
    Engine::GameObject& picture = Engine::UIObject::Create("preview", frame);
    Place(picture, {0.5f, 0.5f}, {popup.frameSize, popup.frameSize});
    popup.previewImage = &picture.AddComponent<Engine::UIImage>();
    popup.previewImage->SetRaycastTarget(false);
    popup.previewFrame = &frame;

    Engine::GameObject& colors = Engine::UIObject::Create("colors_row", panel);
    // The bottom buttons end at SpaceL + ButtonHeight, so this offset leaves another SpaceL
    // between them and the row.
    Place(colors, {0.5f, 0}, {PanelSize.x, Theme::ButtonHeight},
          {0, 2 * Theme::SpaceL + Theme::ButtonHeight});
    Engine::Text& colorsLabel = Label(colors, "label", "Colours", Theme::TextBody, Theme::Colors::Ink(),
                                      Engine::TextAnchor::MiddleRight);
    Place(colorsLabel.Object(), {0.5f, 0.5f}, {220, Theme::ButtonHeight}, {-290, 0});
    // colorButtons has three slots, one for each entry of ColorChoices. A further choice needs a
    // larger array there, and room in the row: the label ends at -180 and the first button,
    // centred on -90 and 150 wide, begins at -165.
    for (size_t i = 0; i < std::size(ColorChoices); ++i) {
        const int count = ColorChoices[i];
        Engine::Button& b = TextButton(colors, "colors_" + std::to_string(count), std::to_string(count),
                                       Theme::Colors::SurfaceDim(), Theme::Colors::Ink(), {0.5f, 0.5f},
                                       {ColorButtonWidth, Theme::ButtonHeight * 0.8f},
                                       {-90 + float(i) * (ColorButtonWidth + Theme::SpaceS), 0});
        // The count is captured by value because it ends with the loop pass. Picking the count
        // already on show does nothing, which spares preparing the same picture again.
        b.OnClick().Add([&popup, count] {
            if (popup.stage == Stage::Preview && count != popup.previewColors && popup.onColors)
                popup.onColors(count);
        });
        popup.colorButtons[i] = &b;
    }
    popup.colorsRow = &colors;

    // Refused and done: a sentence in the middle.
    popup.messageText = &Label(panel, "message", "", Theme::TextBody, Theme::Colors::Ink());
    Place(popup.messageText->Object(), {0.5f, 0.5f}, {PanelSize.x - 2 * Theme::SpaceL - 40, 300}, {0, 40});

    const RgbaColor quiet = Theme::Colors::SurfaceDim(), ink = Theme::Colors::Ink();
    const RgbaColor accent = Theme::Colors::Accent(), onAccent = Theme::Colors::OnAccent();
    // Built at x 0 for the working stage; ShowOnly moves it aside when the accept button joins it.
    popup.cancelButton = &Action(panel, "cancel_button", "Cancel", quiet, ink, 0).Object();
    popup.acceptButton =
        &Action(panel, "accept_button", "Use this picture", accent, onAccent, 190, 400).Object();
    popup.okButton = &Action(panel, "ok_button", "OK", accent, onAccent, 0).Object();
    popup.closeButton = &Action(panel, "close_button", "Close", quiet, ink, -190).Object();
    popup.openButton = &Action(panel, "open_button", "Colour it now", accent, onAccent, 190, 400).Object();
    popup.cancelButton->GetComponent<Engine::Button>()->OnClick().Add([&popup] { popup.Hide(true); });
    popup.acceptButton->GetComponent<Engine::Button>()->OnClick().Add([&popup] {
        if (popup.stage == Stage::Preview && popup.onAccept)
            popup.onAccept();
    });
    popup.okButton->GetComponent<Engine::Button>()->OnClick().Add(
        [&popup] { popup.HideWithAction(CloseAction); });
    popup.closeButton->GetComponent<Engine::Button>()->OnClick().Add(
        [&popup] { popup.HideWithAction(CloseAction); });
    popup.openButton->GetComponent<Engine::Button>()->OnClick().Add(
        [&popup] { popup.HideWithAction(OpenAction); });
    // Has to come last, as it uses nearly every widget pointer assigned above.
    popup.ShowOnly(Stage::Working);
    return popup;
}

// Reads the panel's size afresh on each update, so a new stage height or a resized canvas is taken
// up without any call from ShowOnly.
void ImportPopup::OnUpdate() {
    // Fitted to the stage's panel: a short stage needs no shrinking where the preview does.
    const Engine::RectTransform* area = Object().GetComponent<Engine::RectTransform>();
    if (area && fitFrame && animContainer)
        PopupFit::Apply(*area, *fitFrame, animContainer->SizeDelta(), ScreenMargin, Theme::SpaceM);
}

// The one place that changes the stage. Each widget's state is set from the new stage alone, so
// stages can follow one another in any order, or repeat, without leftovers from the one before.
void ImportPopup::ShowOnly(Stage next) {
    stage = next;
    // The panel is as tall as the stage needs; the title keeps to its top, the buttons to its bottom.
    const float height = next == Stage::Preview ? PanelSize.y : next == Stage::Working ? 560.0f : 660.0f;
    // The preview takes the full 1000 units, working 560, and refused and done 660.
    if (animContainer)
        animContainer->SetSizeDelta({PanelSize.x, height});
    const bool working = next == Stage::Working, preview = next == Stage::Preview;
    statusText->Object().SetActive(working);
    progressBar->SetActive(working);
    previewFrame->SetActive(preview);
    colorsRow->SetActive(preview);
    messageText->Object().SetActive(next == Stage::Refused || next == Stage::Done);
    // Cancel sits alone while working and beside "Use this picture" in the preview.
    cancelButton->SetActive(working || preview);
    Engine::RectTransform& cancel = Engine::UIObject::RectOf(*cancelButton);
    // Only x changes. At -220 the 340 wide button spans -390 to -50, clear of the accept button,
    // which spans -10 to 390.
    cancel.SetAnchoredPosition({preview ? -220.0f : 0.0f, cancel.AnchoredPosition().y});
    acceptButton->SetActive(preview);
    okButton->SetActive(next == Stage::Refused);
    closeButton->SetActive(next == Stage::Done);
    openButton->SetActive(next == Stage::Done);
}

void ImportPopup::ShowWorking(const std::string& pictureName) {
    titleText->SetText("Importing \u201c" + pictureName + "\u201d");
    statusText->SetText("Making your picture into a level");
    ShowOnly(Stage::Working);
    // Clears the fill left by an earlier import, as the same bar serves each one.
    SetProgress(0);
}

void ImportPopup::SetProgress(float fraction) {
    shownProgress = std::clamp(fraction, 0.0f, 1.0f);
    progressFill->SetAnchors({0, 0}, {shownProgress, 1});
    progressFill->SetSizeDelta({0, 0});
    progressFill->SetAnchoredPosition({0, 0});
    // A sliver of the bar shows at once, so the player sees it is there to fill.
    progressFill->Object().SetActive(shownProgress > 0.005f);
}

// Takes a finished preview and the count it was made with. That count is remembered so the colour
// handler can tell a new choice from the current one.
void ImportPopup::ShowPreview(const Engine::Image& preview, int colors) {
    previewColors = colors;
    // The assignment frees the previous preview's texture, so the image has to be given the new
    // one straight away, before anything draws.
    previewTexture = std::make_unique<Engine::Texture>(preview);
    previewImage->SetTexture(previewTexture.get());
    // The picture fits the square frame, its longer side filling it.
    const float w = float(std::max(1, preview.Width())), h = float(std::max(1, preview.Height()));
    // A 200 by 100 picture gets scale 2.7 and becomes 540 by 270; small pictures are enlarged the
    // same way. The lower limit of 1 on each side keeps an empty image from dividing by zero.
    const float scale = frameSize / std::max(w, h);
    const Vec2 size = {w * scale, h * scale};
    Engine::UIObject::RectOf(previewImage->Object()).SetSizeDelta(size);
    Engine::UIObject::RectOf(*previewFrame).SetSizeDelta(size);
    // Repaints all the buttons, not just the picked one, so the earlier choice loses its accent. A
    // count outside ColorChoices leaves none highlighted.
    for (size_t i = 0; i < std::size(ColorChoices); ++i) {
        const bool picked = ColorChoices[i] == colors;
        colorButtons[i]->Object().GetComponent<Engine::UIImage>()->SetColor(
            picked ? Theme::Colors::Accent() : Theme::Colors::SurfaceDim());
        if (Engine::GameObject* label = colorButtons[i]->Object().Child(0))
            if (auto* text = label->GetComponent<Engine::Text>())
                text->SetColor(picked ? Theme::Colors::OnAccent() : Theme::Colors::Ink());
    }
    titleText->SetText("Your picture in " + std::to_string(colors) + " colours");
    ShowOnly(Stage::Preview);
}

// Turns the reason into a sentence: "something went wrong" becomes "Something went wrong." An
// empty message stays empty. The cast to unsigned char is needed because toupper is undefined for
// negative values, which bytes of non-ASCII text can have.
void ImportPopup::ShowRefused(const std::string& pictureName, const std::string& message) {
    titleText->SetText("Cannot import \u201c" + pictureName + "\u201d");
    std::string sentence = message;
    if (!sentence.empty())
        sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
    if (!sentence.empty() && sentence.back() != '.')
        sentence += '.';
    messageText->SetText(sentence);
    messageText->SetColor(Theme::Colors::Danger());
    ShowOnly(Stage::Refused);
}

void ImportPopup::ShowDone(const std::string& pictureName) {
    titleText->SetText("Picture added");
    messageText->SetText("\u201c" + pictureName + "\u201d is in My Pictures, ready to colour.");
    // ShowRefused leaves this shared text in the danger colour, so it is set back here.
    messageText->SetColor(Theme::Colors::Ink());
    ShowOnly(Stage::Done);
}

void ImportPopup::OnDestroy() {
    // The image is detached before the texture is freed, so it is not left pointing at a destroyed
    // one.
    if (previewImage)
        previewImage->SetTexture(nullptr);
    previewTexture.reset();
}

} // namespace Cobaltine::Tintwork
