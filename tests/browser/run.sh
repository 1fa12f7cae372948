#!/usr/bin/env bash
# The browser test: builds the site (script/web --build-only, into build-web/), installs the
# pinned playwright-core (package-lock.json, with npm ci) into build-web/browser-test/, and plays
# the site in Debian's chromium as a phone (phone.mjs). Its pictures and report land in build-web/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$root/build-web

"$root/script/web" --build-only
[ -x /usr/bin/chromium ] || { echo "browser test: /usr/bin/chromium is missing (script/bootstrap installs it)"; exit 1; }

modules=$out/browser-test
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules/playwright-core" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  npm ci --prefix "$modules" --no-audit --no-fund --loglevel=error
fi
exec node "$here/phone.mjs" "$out/site" "$root/assets" "$out" "$modules"
