#!/usr/bin/env bash
# Builds the save fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs it: the
# real player record in the real save container, loaded, saved and loaded again.
#   scripts/fuzz.sh [seconds]   (default 30)
# Seeds: fuzz/corpus (a new player's save file and a rich one, each also as its JSON text);
# what the fuzzer adds is kept in build/fuzz/corpus between runs.
# Exits non-zero when the fuzzer finds a crash, a leak, undefined behaviour or a record that
# does not read back as it was saved.
set -euo pipefail

seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [[ "$seconds" -eq 0 ]]; then
  echo "usage: $0 [seconds > 0]" >&2
  exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/fuzz"
mkdir -p "$out/corpus" "$out/artifacts"

sources=(
  "$root/fuzz/save_load_fuzz.cpp"
  "$root/game/core/CPlayerDataSerialized.cpp"
  "$root/game/core/CSaveHandlerCobaltfern.cpp"
  "$root/game/core/Enums.cpp"
  "$root/game/core/Quad.cpp"
  "$root/engine/core/CSaveHandler.cpp"
  "$root/platform/io/Base64.cpp"
  "$root/platform/io/Files.cpp"
  "$root/platform/io/Json.cpp"
  "$root/platform/core/Log.cpp"
  "$root/platform/core/Random.cpp"
  "$root/platform/device/Device.cpp"
)

echo "building $out/save_load_fuzz"
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
  -I"$root" -DCOBALTFERN_ASSETS_DIR="\"$root/assets\"" -DCOBALTFERN_VERSION="\"fuzz\""
  -DGLM_FORCE_SILENT_WARNINGS -DGLM_ENABLE_EXPERIMENTAL)
compiler=(clang++)
if command -v ccache >/dev/null; then compiler=(ccache clang++); fi
# One object per source, six at a time (the JSON-heavy sources take a while each).
mkdir -p "$out/obj"
objects=()
for src in "${sources[@]}"; do objects+=("$out/obj/$(basename "${src%.cpp}").o"); done
export out
printf '%s\n' "${sources[@]}" | xargs -P 6 -I{} sh -c \
  'src="$1"; shift; exec "$@" -c "$src" -o "$out/obj/$(basename "$src" .cpp).o"' _ {} "${compiler[@]}" "${flags[@]}"
clang++ -fsanitize=fuzzer,address,undefined "${objects[@]}" -lcrypto -lfmt -o "$out/save_load_fuzz"

data_dir="$(mktemp -d /tmp/cobaltfern-fuzz.XXXXXX)"
trap 'rm -rf "$data_dir"' EXIT
export COBALTFERN_FUZZ_DATA_DIR="$data_dir"

echo "fuzzing for ${seconds} s"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# -max_len leaves ample room for a full record (a full board and drawer make a file of about 6 KB).
"$out/save_load_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -artifact_prefix="$out/artifacts/" "$out/corpus" "$root/fuzz/corpus"
