#!/bin/bash
# Regenerates the seed corpus of fuzz_save_file: real save files scrambled by the support tool, plus
# files that are damaged on purpose. Run from anywhere with the tool's path:
#   fuzz/save/make_seeds.sh build/<dir>/tools/tintwork-save
set -euo pipefail
tool=${1:?usage: make_seeds.sh PATH/TO/tintwork-save}
out=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$out"

encode() { # NAME JSON: the save file holding JSON
    printf '%s' "$2" | "$tool" encode - -o "$out/$1"
}

# The documented example: two levels in progress / completed, amounts, the other managers' sections.
encode example.txt '{"game_manager":{"levels":[{"key":"a","data":{"colored_regions":"0;5;3","is_completed":false}},{"key":"b","data":{"colored_regions":"1;0;2","is_completed":true}}],"awarded":"b","unlocked":""},"currency_manager":{"amounts":{"coins":20,"hints":3}},"sound_manager":{"is_music_on":true,"is_sound_effects_on":false},"mobile_ads_manager":{"ads_removed":false,"consent_status":0}}'
# What a first run writes when nothing was played.
encode fresh_run.txt '{"game_manager":{"levels":[],"awarded":"","unlocked":""},"currency_manager":{"amounts":{"coins":0,"hints":3}}}'
# Amounts at the ends of the 32-bit range, a currency nobody configured, empty ids in the sets.
encode limits.txt '{"currency_manager":{"amounts":{"gems":7,"coins":2147483647,"hints":-2147483648}},"game_manager":{"levels":[{"key":"c","data":{"colored_regions":"2147483647;-1;0","is_completed":true}},{"key":"","data":{}}],"awarded":";c;","unlocked":"c;;a"}}'
# Strings the app's writer does not escape (the save then uses the escaped form), and non-ASCII text.
encode escapes.txt '{"game_manager":{"levels":[{"key":"q\"uote\\back\u0001","data":{"colored_regions":"1","is_completed":false}},{"key":"\u00e9\ud83d\ude00","data":{"colored_regions":"0;1;2","is_completed":true}}],"awarded":"\u00e9\ud83d\ude00","unlocked":"q\"uote"}}'
# Valid JSON whose values have the wrong types, section by section.
encode wrong_types.txt '{"game_manager":{"levels":{"key":"a"},"awarded":5,"unlocked":null},"currency_manager":{"amounts":{"coins":"20","hints":3.5}}}'
encode wrong_types_in_levels.txt '{"game_manager":{"levels":[{"key":"a","data":{"colored_regions":"0;x;3","is_completed":"yes"}},{"key":7},{"key":"a"}],"awarded":"","unlocked":""},"currency_manager":[]}'
# Amounts outside the 32-bit range: one just above it, one that only a 64-bit unsigned holds (its
# low 32 bits are those of -1).
encode out_of_range.txt '{"currency_manager":{"amounts":{"coins":20,"hints":4294967296}}}'
encode out_of_range_unsigned.txt '{"currency_manager":{"amounts":{"coins":18446744073709551615,"hints":3}}}'
# JSON that is not an object (the tool refuses to encode it, so it is scrambled here: every UTF-16
# unit XOR 0x2C7, SaveFileCodec::Key).
python3 -c 'import sys
t = sys.argv[1].encode("utf-16-le")
u = bytes(b ^ (0xC7, 0x02)[i % 2] for i, b in enumerate(t))
sys.stdout.buffer.write(u.decode("utf-16-le").encode("utf-8"))' '[{"game_manager":{}}]' > "$out/not_an_object.txt"
# An empty file (read as no file) and one that is not UTF-8 at all.
: > "$out/empty.txt"
printf '\xff\xfe{\x00"\xc3(\xed\xa0\x80\xf5garbage\x80\x80\n' > "$out/garbage.bin"
# The JSON text itself, never scrambled: decodes to text that is not JSON.
printf '%s' '{"currency_manager":{"amounts":{"coins":20,"hints":3}}}' > "$out/not_scrambled.txt"
