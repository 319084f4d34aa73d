#!/usr/bin/env bash
# Builds the save-file fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs it.
#   scripts/fuzz.sh [seconds]   (default 30)
# Exits non-zero when the fuzzer finds a crash, a leak or undefined behaviour.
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
  "$root/engine/core/CSaveHandler.cpp"
  "$root/platform/io/Base64.cpp"
  "$root/platform/io/Files.cpp"
  "$root/platform/core/Log.cpp"
  "$root/platform/core/Random.cpp"
  "$root/platform/device/Device.cpp"
)

echo "building $out/save_load_fuzz"
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" -DCOBALTFERN_ASSETS_DIR="\"$root/assets\"" -DCOBALTFERN_VERSION="\"fuzz\"" \
  "${sources[@]}" -lcrypto -lfmt -o "$out/save_load_fuzz"

# A few seeds so every mode starts from something meaningful.
printf '\x01{"Name":"Ada","Level":7,"Units":[1,2,3]}' > "$out/corpus/seed-json"
printf '\x02' > "$out/corpus/seed-header"
printf '\x03Zm9vYmFy' > "$out/corpus/seed-base64"

data_dir="$(mktemp -d /tmp/cobaltfern-fuzz.XXXXXX)"
trap 'rm -rf "$data_dir"' EXIT
export COBALTFERN_FUZZ_DATA_DIR="$data_dir"

echo "fuzzing for ${seconds} s"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$out/save_load_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -artifact_prefix="$out/artifacts/" "$out/corpus"
