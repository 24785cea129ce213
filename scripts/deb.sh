#!/usr/bin/env bash
# The Debian package: dpkg-buildpackage -us -uc -b on a copy of the source, then lintian.
# usage: scripts/deb.sh [--from BUILD_DIR] [--out DIR] [--try]
#   --from BUILD_DIR  package an already built Release tree instead of building one
#   --out DIR         where the package lands (default out/deb)
#   --try             then install it with apt, start it headless, purge it and check that
#                     nothing of it is left (root; refused while orvanta is installed)
# lintian's errors and warnings fail the run; its informational tags are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
from="" out=out/deb try=0
while (($#)); do
  case "$1" in
    --from) from=$(cd "$2" && pwd); shift ;;
    --out) out=$2; shift ;;
    --try) try=1 ;;
    *) echo "usage: scripts/deb.sh [--from BUILD_DIR] [--out DIR] [--try]" >&2; exit 2 ;;
  esac
  shift
done
if ((try)) && dpkg-query -W -f='${Status}' orvanta 2>/dev/null | grep -q "ok installed"; then
  echo "deb: orvanta is installed on this machine; --try would remove it" >&2
  exit 1
fi
./scripts/install-deps.sh

# dpkg-buildpackage writes beside the source tree: a copy of it in $out/src.
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out/src" "$out"/orvanta*_*
mkdir "$out/src"
tar --exclude=./build --exclude='./build-*' --exclude=./.git --exclude=./.cache \
  --exclude=./out -cf - . | tar -C "$out/src" -xf -
start=$(date +%s)
(
  cd "$out/src"
  if [ -n "$from" ]; then export ORVANTA_PREBUILT=$from; fi
  DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b
) >"$out/build.log" 2>&1 || { tail -n 40 "$out/build.log" >&2; exit 1; }
deb=$(ls "$out"/orvanta_*_amd64.deb)
echo "deb: $deb in $(($(date +%s) - start)) s$([ -n "$from" ] && echo " from $from")"

lint=0
lintian --display-info --pedantic --fail-on error,warning "$out"/orvanta_*_amd64.changes \
  >"$out/lintian.txt" 2>"$out/lintian.err" || lint=$?
# Root is what CI runs as; lintian only says it would rather not be.
grep -v '^running with root privileges is not recommended!$' "$out/lintian.err" >&2 || true
sed 's/^/deb: lintian: /' "$out/lintian.txt"
if ((lint)) || grep -q '^[EW]: ' "$out/lintian.txt"; then
  echo "deb: lintian reports errors or warnings, or did not run ($lint)" >&2
  exit 1
fi

if ((try)); then
  listed="$out/installed-files.txt"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$out/apt.log" 2>&1 ||
    { cat "$out/apt.log" >&2; exit 1; }
  dpkg -L orvanta | sort >"$listed"
  home=$(mktemp -d)
  status=0
  HOME=$home XDG_DATA_HOME=$home/data XDG_PICTURES_DIR=$home/pictures \
    /usr/games/orvanta --headless --frame 216x384 --autoplay >"$out/run.log" 2>&1 || status=$?
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq orvanta >>"$out/apt.log" 2>&1
  if ((status)); then
    cat "$out/run.log" >&2
    echo "deb: the installed orvanta ended with $status" >&2
    exit 1
  fi
  pictures=$(find "$home/pictures" -name '*.jpg' | wc -l)
  rm -rf "$home"
  ((pictures > 0)) || { echo "deb: the installed orvanta saved no picture" >&2; exit 1; }
  left=()
  while read -r path; do
    # Folders the system or other packages hold stay.
    if [ -e "$path" ] && [ ! -d "$path" ]; then left+=("$path"); fi
    if [ -d "$path" ] && [[ "$path" == */orvanta* ]]; then left+=("$path"); fi
  done <"$listed"
  if dpkg-query -W orvanta >/dev/null 2>&1 || ((${#left[@]})); then
    echo "deb: purged, but left behind: ${left[*]:-its record in dpkg}" >&2
    exit 1
  fi
  echo "deb: installed $(wc -l <"$listed") paths, played a wedding headless" \
    "($pictures pictures saved), purged: nothing left"
fi
