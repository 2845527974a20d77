#pragma once
// Script steps for colouring by touch and the palette, in picture pixels wherever the picture is
// panned and zoomed to (the mouse is pointer 0, as on the desktop):
//   press-picture X Y              presses the mouse over picture pixel (X, Y)
//   move-picture X Y SECONDS       moves the pressed mouse in a straight line to pixel (X, Y),
//                                  one step a frame (SECONDS 0: one jump in one frame)
//   release-picture                releases the mouse where it is
//   finger N down|move|up X Y      touch finger N at screen point (X, Y) (screenshot pixels)
//   expect-coloured X Y yes|no     whether the region under picture pixel (X, Y) is coloured
//   expect-palette-row N,N,...     the palette colours (numbers, as shown) in the row's order
//   expect-selected-colour N       the selected palette colour (its number)
//   expect-colour-progress N C T   colour N's ring shows C of T regions coloured
namespace Engine {
class ScriptRunner;
}

namespace Cobaltine::Tintwork {

void AddTouchScriptSteps(Engine::ScriptRunner& runner);

} // namespace Cobaltine::Tintwork
