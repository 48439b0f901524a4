#!/usr/bin/env bash
# A contact sheet of the game's levels: one screenshot of each level of the sequence (or of the
# levels named) at a chosen moment, put together into one image with each level's name under
# its picture. The game runs in a window under Xvfb (xvfb-run); ImageMagick's montage joins the
# pictures (both installed by tools/setup.sh).
#
#   tools/contact_sheet.sh [--build DIR] [--out FILE] [--frame N | --win S] [--autoplay]
#                          [--weapon NAME] [--columns N] [--screen WxH] [--jobs N] [LEVEL...]
#
#   --frame N     the frame of each level to show (default 30: the level standing, before play)
#   --win S       instead: the win moment, S seconds (real time) after the level's last take-down,
#                 the automatic player playing each level with its weapon (a level not won within
#                 two minutes fails the sheet)
#   --autoplay    let the automatic player play until that frame (a moment of the fight)
#   --weapon W    the weapon in hand (default: the first weapon the level is made for)
#   --jobs N      run N levels at a time (default 1; each game runs in its own Xvfb)
#   --out FILE    the sheet (default contact_sheet.png); the single shots are kept beside it in
#                 FILE's name with .d appended
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build OUT=contact_sheet.png FRAME=30 AUTOPLAY=() WEAPON="" COLUMNS=8 SCREEN=540x960 WIN="" JOBS=1
LEVELS=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) BUILD="$2"; shift 2 ;;
    --out) OUT="$2"; shift 2 ;;
    --frame) FRAME="$2"; shift 2 ;;
    --win) WIN="$2"; shift 2 ;;
    --autoplay) AUTOPLAY=(--autoplay); shift ;;
    --weapon) WEAPON="$2"; shift 2 ;;
    --columns) COLUMNS="$2"; shift 2 ;;
    --screen) SCREEN="$2"; shift 2 ;;
    --jobs) JOBS="$2"; shift 2 ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "contact_sheet: unknown option $1" >&2; exit 2 ;;
    *) LEVELS+=("$1"); shift ;;
  esac
done
[[ "$FRAME" =~ ^[0-9]+$ ]] || { echo "contact_sheet: --frame wants a frame number" >&2; exit 2; }
[[ "$JOBS" =~ ^[1-9][0-9]*$ ]] || { echo "contact_sheet: --jobs wants a count" >&2; exit 2; }
[[ -z "$WIN" || "$WIN" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "contact_sheet: --win wants seconds" >&2; exit 2; }
# The moment of each shot: a frame, or the win (played by the automatic player, a fixed step a
# frame so every run of the sheet shows the same moment).
if [[ -n "$WIN" ]]; then
  MOMENT=(--autoplay --fixed-step --seconds 120 --screenshot-after-win "$WIN")
else
  MOMENT=("${AUTOPLAY[@]}" --frames "$((FRAME + 1))" --screenshot-frame "$FRAME")
fi
GAME="$BUILD/app/smackaroo"
[[ -x "$GAME" ]] || { echo "contact_sheet: no game at $GAME (build it first)" >&2; exit 1; }
command -v montage >/dev/null || { echo "contact_sheet: ImageMagick's montage is missing (tools/setup.sh)" >&2; exit 1; }
if [[ ${#LEVELS[@]} -eq 0 ]]; then
  mapfile -t LEVELS < <(python3 -c 'import json;print("\n".join(json.load(open("assets/Resources/LevelSequenceData0.json"))["levelSequenceData"]))')
fi
SHOTS="$OUT.d"
rm -rf "$SHOTS"
mkdir -p "$SHOTS"
SCRATCH=$(mktemp -d /tmp/contact_sheet.XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT

weapon_of() {
  [[ -n "$WEAPON" ]] && { echo "$WEAPON"; return; }
  python3 -c 'import json,sys;print(json.load(open("assets/Resources/LevelWeapons.json"))["levelWeapons"].get(sys.argv[1],["Simple"])[0])' "$1"
}

# One level's shot ($1: its number, $2: its name); its log stays in the scratch folder.
shoot() {
  local n="$1" level="$2" shot weapon
  shot="$SHOTS/$(printf %02d "$n")_$level.png"
  weapon=$(weapon_of "$level")
  if ! xvfb-run -a -s "-screen 0 1280x1024x24" "$GAME" --level "$level" --weapon "$weapon" "${MOMENT[@]}" \
      --screen "$SCREEN" --seed 1 --screenshot "$shot" --data-dir "$SCRATCH/$n" --log-level error \
      >"$SCRATCH/$n.log" 2>&1 || [[ ! -s "$shot" ]]; then
    echo "contact_sheet: $level: no screenshot (log: $(tail -3 "$SCRATCH/$n.log" | tr '\n' ' '))" >&2
    return 1
  fi
  echo "contact_sheet: $level"
}

pictures=()
n=0
running=0
failed=0
for level in "${LEVELS[@]}"; do
  n=$((n + 1))
  pictures+=(-label "$n $level ($(weapon_of "$level"))" "$SHOTS/$(printf %02d $n)_$level.png")
  if [[ "$JOBS" -eq 1 ]]; then
    shoot "$n" "$level" || exit 1
    continue
  fi
  shoot "$n" "$level" &
  running=$((running + 1))
  if [[ $running -ge $JOBS ]]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [[ $running -gt 0 ]]; do
  wait -n || failed=1
  running=$((running - 1))
done
[[ $failed -eq 0 ]] || exit 1
montage "${pictures[@]}" -tile "${COLUMNS}x" -geometry 200x356+8+6 -pointsize 12 -font DejaVu-Sans \
  -background '#202020' -fill white "$OUT"
echo "contact_sheet: ${#LEVELS[@]} levels -> $OUT"
