#!/usr/bin/env bash
# Asset bundles from a server: a local web server on 127.0.0.1 serves a bundle; the game (with
# bundles switched on in a copy of its assets, the server's address a setting of the bundle's
# descriptor) downloads it once, checks it and opens it, and on the next run opens it from its
# cache without asking the server again. A damaged bundle is refused and never cached.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" asset_bundles "$@"

repo="$(dirname "$(readlink -f "$0")")/../.."
cp -r "$repo/assets" "$dir/assets"
export COBALTFERN_ASSETS_DIR="$dir/assets"
mkdir -p "$dir/www/1.0/Android"

# The bundle, and its descriptor's checksum and hash.
python3 - "$dir/www/1.0/Android/shop.bundle" > "$dir/sums" <<'PY'
import hashlib, json, sys, zlib
doc = {"format": "cobaltfern-bundle", "version": 1, "items": [
    {"name": "ConfigShop", "kind": "config", "data": {"price": 7}}]}
data = json.dumps(doc).encode()
open(sys.argv[1], "wb").write(data)
print(zlib.crc32(data) & 0xFFFFFFFF, hashlib.sha256(data).hexdigest()[:32])
PY
read -r crc hash < "$dir/sums"

# The server: the system picks its port on 127.0.0.1; every request is logged; it stops with
# the script.
python3 - "$dir/www" "$dir/port" > "$dir/server.log" 2>&1 <<'PY' &
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
open(sys.argv[2], "w").write(str(server.server_address[1]))
sys.stderr.flush()
server.serve_forever()
PY
server=$!
trap 'kill $server 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
for _ in $(seq 50); do [ -s "$dir/port" ] && break; sleep 0.1; done
[ -s "$dir/port" ] || fail "the server did not start"
port="$(cat "$dir/port")"

# settings CRC HASH: bundles on, downloads allowed, one remote bundle on the local server.
settings() {
  python3 - "$dir/assets/Resources/Configs" "$port" "$1" "$2" <<'PY'
import json, sys
folder, port, crc, digest = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
zuvo = json.load(open(folder + "/ConfigZuvo.json"))
zuvo.update({"UseBundles": True, "BundleOfflineMode": False})
json.dump(zuvo, open(folder + "/ConfigZuvo.json", "w"), indent=2)
bundle = {"id": 1, "filename": "shop.bundle", "crc": crc, "currentHash128": digest, "sizeInKb": 1,
          "androidDeliveryType": "Remote", "iosDeliveryType": "Remote",
          "bundleServerUrl": "http://127.0.0.1:" + port, "gameVersion": "1.0"}
json.dump({"bundles": [bundle]}, open(folder + "/ConfigBundles.json", "w"), indent=2)
PY
}

# run NAME: a headless run long enough for the download.
run() {
  "$game" --headless --frames 600 --data-dir "$dir/data" --seed 1 > "$dir/$1.out" 2>&1 || fail "$1: exit code $?"
}
gets() { grep -c '"GET /1.0/Android/shop.bundle' "$dir/server.log" || true; }

settings "$crc" "$hash"
run first
grep -q "Bundle 1 downloaded from http://127.0.0.1:$port/1.0/Android/shop.bundle" "$dir/data/cobaltfern.log" ||
  fail "first run: the bundle was not downloaded: $(grep -i bundle "$dir/data/cobaltfern.log" | tail -3)"
grep -q "Bundle 1 (shop.bundle) opened" "$dir/data/cobaltfern.log" || fail "first run: the bundle was not opened"
[ -f "$dir/data/AssetBundles/Android/shop.bundle/$hash" ] || fail "first run: the bundle is not in the cache"
[ "$(gets)" = 1 ] || fail "first run: $(gets) GETs of the bundle"

cp "$dir/data/cobaltfern.log" "$dir/first.log"
run second
lines_after "$dir/first.log" "$dir/data/cobaltfern.log" > "$dir/second.log"
grep -q "Bundle 1 (shop.bundle) opened from the cache" "$dir/second.log" || fail "second run: not opened from the cache"
[ "$(gets)" = 1 ] || fail "second run: the server was asked again ($(gets) GETs)"

# A descriptor whose checksum does not match what the server sends: refused, nothing cached.
rm -rf "$dir/data/AssetBundles"
settings $(( (crc + 1) % 4294967296 )) "$hash"
run damaged
grep -q "Bundle 1 from http://127.0.0.1:$port/1.0/Android/shop.bundle refused: checksum" "$dir/data/cobaltfern.log" ||
  fail "damaged: the bundle was not refused"
[ ! -e "$dir/data/AssetBundles/Android/shop.bundle/$hash" ] || fail "damaged: the refused bundle was cached"
echo "asset_bundles: ok"
