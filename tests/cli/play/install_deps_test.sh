#!/usr/bin/env bash
# scripts/install-deps.sh checks the packages once, and again only when its list or the
# installed packages change. dpkg-query is a stand-in that counts its calls.
set -euo pipefail
script=$1
work=$2
rm -rf "$work" && mkdir -p "$work/bin"
cat > "$work/bin/dpkg-query" <<SHIM
#!/bin/sh
echo "\$*" >> "$work/calls"
[ -f "$work/fresh" ] && exit 1
for p in \$(cat "$work/missing" 2>/dev/null); do [ "\$p" = "\$3" ] && exit 1; done
printf 'install ok installed'
SHIM
chmod +x "$work/bin/dpkg-query"
touch "$work/status"
export PATH="$work/bin:$PATH" ORVANTA_DEPS_STAMP_DIR="$work/stamps" ORVANTA_DPKG_STATUS="$work/status"
calls() { if [ -f "$work/calls" ]; then wc -l < "$work/calls"; else echo 0; fi; }
fail() { echo "install_deps_test: $*" >&2; exit 1; }

"$script" play >/dev/null
first=$(calls)
[ "$first" -gt 10 ] || fail "the first run checked $first packages"
"$script" play >/dev/null
[ "$(calls)" -eq "$first" ] || fail "a second run with nothing changed checked again"
sleep 0.01 && touch "$work/status"
"$script" play >/dev/null
[ "$(calls)" -eq $((first * 2)) ] || fail "a package change did not bring the check back"
"$script" all >/dev/null
[ "$(calls)" -gt $((first * 3)) ] || fail "the full list did not check more packages"
# A dry run names what the mode needs whatever is installed, then what is missing of it.
needs() { sed -n "s/^install-deps: $1 needs \(.*\)/ \1 /p" <<<"$2"; }
would() { sed -n "s/^install-deps: $1 would install \(.*\)/ \1 /p" <<<"$2"; }
play=$("$script" play --dry-run)
[ "$(would play "$play")" = " nothing: every one is present " ] || fail "with everything: $play"
for p in libsdl2-dev libsdl2-mixer-dev libcairo2-dev fonts-comic-neue cmake; do
  [[ "$(needs play "$play")" == *" $p "* ]] || fail "play does not name $p: $play"
done
echo "libcairo2-dev lame" > "$work/missing"
play=$("$script" play --dry-run)
[ "$(would play "$play")" = " libcairo2-dev lame (missing) " ] || fail "two missing: $play"
[[ "$(needs play "$play")" == *" libcairo2-dev "* ]] || fail "a missing one is not named: $play"
rm "$work/missing"
# On a machine with nothing installed, play asks for what playing needs and nothing more.
touch "$work/fresh"
play=$(would play "$("$script" play --dry-run)")
all=$(would all "$("$script" all --dry-run)")
for p in libsdl2-dev libsdl2-mixer-dev libcairo2-dev fonts-comic-neue cmake; do
  [[ "$play" == *" $p "* ]] || fail "play would not install $p: $play"
done
for p in libgtest-dev libbenchmark-dev openjdk-17-jdk-headless xvfb jwm clang-format lintian; do
  [[ "$play" != *" $p "* ]] || fail "play would install $p: $play"
  [[ "$all" == *" $p "* ]] || fail "all would not install $p: $all"
done
rm -rf "$work"
echo "install_deps_test: ok"
