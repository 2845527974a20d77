#pragma once
// The navigation part of the "ui-gallery" scene: the gallery's page becomes the home screen
// "main"; a swipe screen "grid" shows a recycling grid of 10,000 numbered tiles and a fade screen
// "about" explains the navigation; a zoom popup "demo" and the settings popup "settings" lie above
// them. A row of pills in the page's header switches screens and opens the popups; the other
// screens have back buttons; Escape closes the top popup, else goes back, else quits.
//
// The scene also gets its save manager and the sound manager with the packaged catalogue, so the
// settings switches are the real ones and persist.
namespace Engine {
class GameObject;
class Scene;
} // namespace Engine

namespace Cobaltine::Tintwork::Gallery {

inline constexpr const char* HomeScreen = "main";
inline constexpr const char* GridScreen = "grid";
inline constexpr const char* AboutScreen = "about";
inline constexpr const char* DemoPopup = "demo";
inline constexpr const char* SettingsPopupId = "settings";
inline constexpr int GridTiles = 10000;

// root: the gallery canvas's object; page: the 540 x 960 page with its "header" card.
void BuildNavigation(Engine::Scene& scene, Engine::GameObject& root, Engine::GameObject& page);

} // namespace Cobaltine::Tintwork::Gallery
