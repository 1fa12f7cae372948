#!/usr/bin/env bash
# Makes the game's sounds (assets/sounds/*.ogg) from the synthesis recipes below, with sox.
#
#   tools/make_sounds.sh [OUT_DIR]      (default: assets/sounds beside this script's repo)
#
# Each recipe builds a mono 44.1 kHz sound from tones (sox's synth), shapes every tone with a soft
# attack and a fade, mixes and places them in time, and adds a little room. Every sound is then
# levelled to the same loudness: its loudest 50 ms are brought to kTargetRmsDb, unless that would
# push its peak over kCeilingDb, and it is written as Ogg Vorbis. The last step prints each file's
# length, RMS and peak as `sox FILE -n stat` measures them. The output is the same on every run
# of the same sox (sample for sample once decoded; the Ogg files also differ in their random
# stream serial numbers), so the committed sounds change only when a recipe does.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../assets/sounds}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# No dither: the same recipe gives the same samples on every run.
export SOX_OPTS="--no-dither"

readonly kRate=44100
readonly kTargetRmsDb=-17   # loudest 50 ms window, dBFS
readonly kCeilingDb=-2      # highest peak allowed, dBFS

# tone FILE SECONDS ATTACK RELEASE SYNTH... : one shaped tone. SYNTH is sox synth's type and
# frequency ("sine 660:990" sweeps exponentially). The attack and release are quarter-sine fades;
# tones are made 12 dB below full scale so that mixes of them never clip.
tone() {
  local file=$1 seconds=$2 attack=$3 release=$4
  shift 4
  sox -n -r $kRate -c 1 -b 16 "$work/$file.wav" synth "$seconds" "$@" fade q "$attack" "$seconds" "$release" gain -12
}

# bell FILE SECONDS FREQ : a soft bell: the note with two quiet partials and a long decay.
bell() {
  local file=$1 seconds=$2 freq=$3
  tone "$file.a" "$seconds" 0.004 "$seconds" sine "$freq"
  tone "$file.b" "$seconds" 0.004 "$(awk "BEGIN{print $seconds*0.6}")" sine "$(awk "BEGIN{print $freq*2}")"
  tone "$file.c" "$seconds" 0.004 "$(awk "BEGIN{print $seconds*0.3}")" sine "$(awk "BEGIN{print $freq*3.01}")"
  sox -m -v 1 "$work/$file.a.wav" -v 0.35 "$work/$file.b.wav" -v 0.12 "$work/$file.c.wav" "$work/$file.wav"
}

# at FILE SECONDS : delays a part by SECONDS (for notes placed in time).
at() { sox "$work/$1.wav" "$work/$1.at.wav" pad "$2" 0 && mv "$work/$1.at.wav" "$work/$1.wav"; }

# mix OUT PART... : mixes parts (each at half level; levelling comes later).
mix() {
  local result=$1
  shift
  local args=()
  for part in "$@"; do args+=(-v 0.5 "$work/$part.wav"); done
  if [ $# -eq 1 ]; then cp "$work/$1.wav" "$work/$result.wav"; else sox -m "${args[@]}" "$work/$result.wav"; fi
}

# loudest_window FILE : the RMS (dBFS) of the loudest 50 ms of FILE, found by sliding a 50 ms
# window along it in steps of 5 ms (the whole file when it is shorter).
loudest_window() {
  local length best=-200 start value
  length=$(soxi -D "$1")
  if awk -v l="$length" 'BEGIN { exit !(l <= 0.05) }'; then
    sox "$1" -n stat 2>&1 | awk '/RMS     amplitude/ { printf "%.2f\n", 20 * log($3) / log(10) }'
    return
  fi
  for start in $(awk -v l="$length" 'BEGIN { for (t = 0; t + 0.05 <= l; t += 0.005) printf "%.3f ", t }'); do
    value=$(sox "$1" -n trim "$start" 0.05 stat 2>&1 | awk '/RMS     amplitude/ { print $3 }')
    best=$(awk -v a="$best" -v b="$value" 'BEGIN { v = b > 0 ? 20 * log(b) / log(10) : -200; print (v > a ? v : a) }')
  done
  printf '%.2f\n' "$best"
}

# finish NAME FILE EFFECTS... : gives the sound room to ring out (a short tail of silence for the
# effects, trimmed again where the tail falls under -55 dB), levels it and writes NAME.ogg.
finish() {
  local name=$1 file=$2
  shift 2
  sox "$work/$file.wav" "$work/$name.shaped.wav" pad 0 0.15 "$@" reverse silence 1 0.002 -55d reverse
  local rms peak
  rms=$(loudest_window "$work/$name.shaped.wav")
  peak=$(sox "$work/$name.shaped.wav" -n stats 2>&1 | awk '/Pk lev dB/ {print $4}')
  local gain
  gain=$(awk -v r="$rms" -v p="$peak" -v t=$kTargetRmsDb -v c=$kCeilingDb \
    'BEGIN { g = t - r; if (p + g > c) g = c - p; printf "%.2f", g }')
  sox "$work/$name.shaped.wav" -C 3 "$out/$name.ogg" gain "$gain"
}

# --- The recipes -----------------------------------------------------------------------------

# pick: a light rising blip.
tone pick.1 0.09 0.006 0.07 sine 660:990
tone pick.2 0.09 0.006 0.05 sine 1320:1980
sox -m -v 1 "$work/pick.1.wav" -v 0.2 "$work/pick.2.wav" "$work/pick.mix.wav"
finish pick pick.mix reverb 15 50 20 0 0 -6

# drop: a soft falling plop.
tone drop.1 0.16 0.006 0.13 sine 420:170
tone drop.2 0.16 0.006 0.10 triangle 210:90
sox -m -v 1 "$work/drop.1.wav" -v 0.3 "$work/drop.2.wav" "$work/drop.mix.wav"
finish drop drop.mix lowpass 2200 reverb 15 50 20 0 0 -6

# merge: a round bubble pop (the game raises its pitch for merges in quick succession).
tone merge.1 0.14 0.004 0.10 sine 380:1250
tone merge.2 0.10 0.004 0.07 sine 760:2500
sox -m -v 1 "$work/merge.1.wav" -v 0.18 "$work/merge.2.wav" "$work/merge.mix.wav"
finish merge merge.mix reverb 25 50 30 0 0 -5

# wrong: two gentle notes stepping down.
tone wrong.1 0.12 0.008 0.06 triangle 330
tone wrong.2 0.20 0.008 0.15 triangle 262
at wrong.2 0.11
mix wrong.mix wrong.1 wrong.2
finish wrong wrong.mix lowpass 1400 reverb 15 50 20 0 0 -6

# snap: a short wooden tock as a part clicks into place.
tone snap.1 0.06 0.002 0.055 sine 1700:650
tone snap.2 0.03 0.002 0.025 triangle 900
sox -m -v 1 "$work/snap.1.wav" -v 0.3 "$work/snap.2.wav" "$work/snap.mix.wav"
finish snap snap.mix lowpass 4000 reverb 20 50 25 0 0 -6

# complete: a bright four-note fanfare for a finished item.
bell complete.1 0.30 523.25
bell complete.2 0.30 659.25
bell complete.3 0.30 783.99
bell complete.4 0.70 1046.50
at complete.2 0.09
at complete.3 0.18
at complete.4 0.27
mix complete.mix complete.1 complete.2 complete.3 complete.4
finish complete complete.mix pad 0 0.1 reverb 40 50 60 0 0 -4

# level: the level is done: a rising arpeggio that settles on a held chord.
bell level.1 0.40 392.00
bell level.2 0.40 523.25
bell level.3 0.40 659.25
bell level.4 1.10 783.99
bell level.5 1.10 1046.50
bell level.6 1.10 523.25
at level.2 0.12
at level.3 0.24
at level.4 0.36
at level.5 0.36
at level.6 0.36
mix level.mix level.1 level.2 level.3 level.4 level.5 level.6
finish level level.mix pad 0 0.15 reverb 45 50 70 0 0 -4

# button: a soft click.
tone button.1 0.05 0.003 0.04 sine 1150:900
tone button.2 0.04 0.003 0.03 sine 2300
sox -m -v 1 "$work/button.1.wav" -v 0.15 "$work/button.2.wav" "$work/button.mix.wav"
finish button button.mix reverb 10 50 15 0 0 -8

# coins: a two-note bright ching.
bell coins.1 0.22 987.77
bell coins.2 0.35 1318.51
at coins.2 0.07
mix coins.mix coins.1 coins.2
finish coins coins.mix reverb 25 50 40 0 0 -6

# --- The measurements ------------------------------------------------------------------------
printf '%-10s %8s %9s %9s %11s\n' sound seconds "RMS dB" "peak dB" "RMS 50ms dB"
for f in "$out"/*.ogg; do
  name=$(basename "$f" .ogg)
  sox "$f" -n stat 2>"$work/stat.txt"
  awk -v name="$name" -v win="$(loudest_window "$f")" '
    /Length \(seconds\)/ { len = $3 }
    /RMS     amplitude/ { rms = 20 * log($3) / log(10) }
    /Maximum amplitude/ { peak = 20 * log($3) / log(10) }
    END { printf "%-10s %8.3f %9.1f %9.1f %11s\n", name, len, rms, peak, win }' "$work/stat.txt"
done
