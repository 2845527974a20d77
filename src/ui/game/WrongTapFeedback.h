#pragma once
// What a tap on a region of another colour does: that region's number shakes (NumberShake), the
// soft "wrong-tap" sound plays and, where the player allows it, the device vibrates briefly. A tap
// on a coloured region, on a region of the selected colour, on a region without a colour or beside
// every region does nothing. Switched by the wrong-tap feedback setting (the vibration by its own).
// Main thread only.
namespace Cobaltine::Tintwork {

class LevelData;
class NumberShake;
struct Region;

class WrongTapFeedback {
public:
    static constexpr const char* SoundId = "wrong-tap";
    static constexpr int VibrationMilliseconds = 30;

    explicit WrongTapFeedback(NumberShake* shake = nullptr) : shake(shake) {}
    void SetShake(NumberShake* value) { shake = value; }

    // Whether a tap that coloured nothing on region (none: beside every region) with selectedColor
    // deserves the feedback.
    static bool IsWrongTap(LevelData& level, const Region* region, int selectedColor);
    // The feedback for such a tap, when it is one and the setting is on; true when it was given.
    bool OnTapColouredNothing(LevelData& level, const Region* region, int selectedColor);

private:
    NumberShake* shake; // observer; may be none (no number shakes, the sound still plays)
};

} // namespace Cobaltine::Tintwork
