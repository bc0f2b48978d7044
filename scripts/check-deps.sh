#!/usr/bin/env bash
# Fails when the build used a file from a Debian package that scripts/deps.sh does not bring in.
# A machine where earlier work installed things by hand builds fine either way; this check sees
# the gap. What counts as used, for each build folder given (default: build):
#   - every header in Ninja's dependency log and every library named on a link line,
#   - the files CMake's cache points at (libraries, tools) and the package files find_package
#     loaded from each *_DIR folder,
#   - the shared libraries the program and the test binaries load (ldd), and the ones a picture
#     job and a widget test open at run time (drivers, Qt plugins),
#   - the tools the scripts and tests call.
# Allowed: the packages deps.sh lists, everything their Depends pull in (Recommends do not
# count: deps.sh installs without them), and the packages every Debian system has (Essential
# or Priority required).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
used="$work/used"
: >"$used"

outside() { grep -E '^/' | grep -vE "^($root|/tmp|/proc|/dev)(/|$)" || true; }

for b in "${builds[@]}"; do
  [ -f "$b/build.ninja" ] || { echo "check-deps: $b is not a configured build folder" >&2; exit 2; }
  # Headers the compiler read.
  ninja -C "$b" -t deps | sed -n 's/^ \{4\}//p' | outside >>"$used"
  # Libraries and tools on the command lines.
  # (A build may link nothing by absolute path: grep's "no match" is no failure here.)
  { ninja -C "$b" -t commands | tr ' ' '\n' | sed 's/^-[LI]//' | grep -E '^/.*\.(so(\.[0-9.]+)?|a)$' || true; } \
    | outside >>"$used"
  # Files CMake found, and the package files behind each *_DIR entry.
  grep -E '^[A-Za-z0-9_]+:FILEPATH=/' "$b/CMakeCache.txt" | sed 's/^[^=]*=//' | outside >>"$used" || true
  grep -E '^[A-Za-z0-9_]+_DIR:PATH=/' "$b/CMakeCache.txt" | sed 's/^[^=]*=//' | outside | while read -r d; do
    [ -d "$d" ] && find "$d" -maxdepth 1 -type f \( -name '*Config.cmake' -o -name '*-config.cmake' \) 2>/dev/null
  done >>"$used" || true
  # Shared libraries of every executable that was built.
  find "$b" -type f -perm -u+x \( -name tarvex -o -name 'test_*' -o -name 'bench_*' -o -name '*_fuzz' \) \
    -not -path '*/CMakeFiles/*' | while read -r exe; do
    ldd "$exe" 2>/dev/null | sed -n 's/.*=> \(\/[^ ]*\) .*/\1/p; s/^[[:space:]]*\(\/[^ ]*\) (.*/\1/p'
  done | outside >>"$used"
done

# What a picture job and a widget test open at run time: the GL driver, Qt's plugins.
loaded() {
  LD_DEBUG=files "$@" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\) \[[0-9]*\];  dynamically loaded by.*/\1/p'
}
{
  if [ -x build/tarvex ]; then
    loaded build/tarvex --render "$work/example.png" examples/grid-surface.csv
  fi
  widget_test=$(find build -maxdepth 2 -type f -name 'test_desktop_MainFrame_test' 2>/dev/null | head -n 1)
  [ -n "$widget_test" ] && QT_QPA_PLATFORM=offscreen loaded "$widget_test"
} | sort -u | while read -r f; do
  case "$f" in
    /*) ;;
    *) f=$(ldconfig -p | sed -n "s|^[[:space:]]*$f (libc6,x86-64.*) => ||p" | head -n 1) ;;
  esac
  # The loader also tries names that do not exist (tls/, .avx2 variants).
  [ -n "$f" ] && [ -e "$f" ] || continue
  echo "$f"
  ldd "$f" 2>/dev/null | sed -n 's/.*=> \(\/[^ ]*\) .*/\1/p' || true
done | outside >>"$used"

# Tools the build, the scripts and the tests run.
for tool in cmake ninja c++ cc clang clang++ xvfb-run xauth Xvfb locale-gen timeout \
    desktop-file-validate appstreamcli update-mime-database cpack dpkg-shlibdeps file; do
  p=$(command -v "$tool" 2>/dev/null) && echo "$p"
done | outside >>"$used"

sort -u "$used" -o "$used"

# Which package owns each file. dpkg's lists name paths as the package shipped them, so a file
# is also looked up by its resolved path and with /usr added or taken away (merged /usr).
owners="$work/owners"
xargs -r -d '\n' realpath -m -- <"$used" | paste "$used" - >"$work/paths"
awk -F'\t' 'FNR == 1 && FILENAME ~ /\.list$/ { pkg = FILENAME; sub(/.*\//, "", pkg); sub(/(:[^:]*)?\.list$/, "", pkg) }
  FILENAME ~ /\.list$/ { owner[$0] = pkg; next }
  {
    found = ""
    for (i = 1; i <= NF && found == ""; i++) {
      p = $i
      if (p in owner) found = owner[p]
      else if (p ~ /^\/usr\/(lib|lib64|bin|sbin)\// && substr(p, 5) in owner) found = owner[substr(p, 5)]
      else if (p ~ /^\/(lib|lib64|bin|sbin)\// && ("/usr" p) in owner) found = owner["/usr" p]
    }
    print $1 "\t" (found == "" ? "-" : found)
  }' /var/lib/dpkg/info/*.list "$work/paths" >"$owners"

# The allowed packages.
mapfile -t listed < <(scripts/deps.sh --list)
allowed="$work/allowed"
{
  printf '%s\n' "${listed[@]}"
  apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
    --no-enhances --installed "${listed[@]}" | grep -E '^[a-z0-9]' | sed 's/:.*//'
  dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" { print $1 }'
} | sort -u >"$allowed"

status=0
awk -F'\t' 'NR == FNR { ok[$1] = 1; next }
  $2 == "-" { print "check-deps: " $1 " belongs to no Debian package (installed by hand?)"; bad = 1; next }
  !($2 in ok) { print "check-deps: " $1 " comes from package " $2 ", which scripts/deps.sh does not install"; bad = 1 }
  END { exit bad }' "$allowed" "$owners" >&2 || status=1
if [ $status -eq 0 ]; then
  echo "check-deps: $(wc -l <"$owners") files used, from $(cut -f2 "$owners" | sort -u | wc -l) packages, all installed by scripts/deps.sh"
fi
exit $status
