#!/usr/bin/env bash
# zentrix-xscreensaver on each kind of ~/.xscreensaver: add puts exactly one line of
# zentrix into the list and keeps every other hack and setting, a second add changes
# nothing, remove gives back the file as it was (or, where add had to rewrite the
# list's first line, the same list). The daemon reading the results is the release's
# package test.
#   xscreensaver_list_test.sh path/to/zentrix-xscreensaver
set -u
command=$(readlink -f "$1")
dir=$(mktemp -d)
[ -n "$dir" ] || { echo "FAIL: no scratch folder"; exit 1; }
trap 'rm -rf "$dir"' EXIT
fail=0
say_fail() { echo "FAIL: $case: $*"; fail=1; }
tab=$'\t'
# A list as xscreensaver-settings writes it.
written="# XScreenSaver Preferences File
timeout:${tab}0:10:00

programs:${tab}${tab}${tab}${tab}${tab}${tab}${tab}${tab}      \\
${tab}${tab}${tab}${tab}maze --root${tab}${tab}${tab}${tab}    \\n\\
-${tab}${tab}${tab}${tab}attraction --root${tab}${tab}${tab}    \\n\\
  GL: ${tab}${tab}${tab}${tab}superquadrics --root${tab}${tab}${tab}    \\n\\


pointerHysteresis:${tab}10
"
# case | the file before ("-" for none) | what remove gives back ("same" or the text)
cases=(
  "missing|-|same"
  "fresh, no list|timeout:${tab}0:10:00
lock:${tab}${tab}False
|same"
  "written by the settings|$written|same"
  "a list of one line|programs:${tab}maze --root${tab}\\n
lock:${tab}False
|programs:${tab}${tab}${tab}${tab}${tab}${tab}${tab}${tab}      \\
${tab}${tab}maze --root${tab}\\n
lock:${tab}False
"
  "zentrix last, by hand|programs:${tab}\\
${tab}maze --root${tab}\\n\\
${tab}/usr/libexec/xscreensaver/zentrix --root${tab}\\n
lock:${tab}False
|programs:${tab}\\
${tab}maze --root${tab}\\n
lock:${tab}False
"
  "zentrix turned off in the settings|programs:${tab}\\
-${tab}${tab}zentrix --root${tab}\\n\\
${tab}${tab}maze --root${tab}\\n\\

|programs:${tab}\\
${tab}${tab}maze --root${tab}\\n\\

"
  "an empty list|programs:
lock:${tab}False
|lock:${tab}False
"
)
listed() { grep -cE '^(programs:)?[[:space:]]*-?[[:space:]]*([A-Za-z]+:[[:space:]]*)?([^[:space:]]*/)?zentrix --root' "$1"; }
for row in "${cases[@]}"; do
  IFS='|' read -r -d '' case before after <<<"$row" || true
  after=${after%$'\n'}   # the here-string's own newline
  home=$dir/home
  rm -rf "$home"; mkdir "$home"
  f=$home/.xscreensaver
  [ "$before" = - ] || printf '%s' "$before" >"$f"
  HOME=$home sh "$command" add >/dev/null || say_fail "add failed"
  [ "$(listed "$f")" = 1 ] || say_fail "add does not list zentrix once: $(cat -A "$f")"
  for hack in maze attraction superquadrics; do
    [ "$(grep -c "$hack --root" <<<"$before")" = "$(grep -c "$hack --root" "$f")" ] || say_fail "add lost $hack"
  done
  if [ "$before" != - ]; then
    grep -v '^programs:\|\\$\|^[[:space:]]*$' <<<"$before" | while IFS= read -r line; do
      grep -qxF "$line" "$f" || echo "$line"
    done | grep -q . && say_fail "add lost settings"
  fi
  cp "$f" "$dir/added"
  HOME=$home sh "$command" add >/dev/null || say_fail "the second add failed"
  cmp -s "$f" "$dir/added" || say_fail "a second add changed the file"
  HOME=$home sh "$command" remove >/dev/null || say_fail "remove failed"
  if [ "$before" = - ]; then
    [ -e "$f" ] && say_fail "remove leaves a file that add wrote: $(cat -A "$f")"
  else
    [ "$after" = same ] && want=$before || want=$after
    printf '%s' "$want" | cmp -s - "$f" || { say_fail "remove gives:"; cat -A "$f"; echo "  instead of:"; printf '%s' "$want" | cat -A; }
  fi
  HOME=$home sh "$command" remove >/dev/null || say_fail "a second remove failed"
done

# In XScreenSaver's own folder the line names the hack as its own hacks are named;
# installed elsewhere, it names the hack's path.
case="in XScreenSaver's folder"
rm -rf "$dir/home"; mkdir "$dir/home"
HOME=$dir/home sh "$command" add >/dev/null
grep -q "^programs:[[:space:]]*zentrix --root" "$dir/home/.xscreensaver" ||
  say_fail "the line is not \"zentrix --root\": $(cat "$dir/home/.xscreensaver")"
case="elsewhere"
sed 's|^HACK_DIR=.*|HACK_DIR=/opt/z/libexec/xscreensaver|' "$command" >"$dir/elsewhere"
rm -rf "$dir/home"; mkdir "$dir/home"
HOME=$dir/home sh "$dir/elsewhere" add >/dev/null
grep -q "^programs:[[:space:]]*/opt/z/libexec/xscreensaver/zentrix --root" "$dir/home/.xscreensaver" ||
  say_fail "the line does not name /opt/z/libexec/xscreensaver/zentrix: $(cat "$dir/home/.xscreensaver")"
# A ~/.xscreensaver linked to a file elsewhere (a folder of dotfiles): add and remove
# edit that file and the link stays, also where remove leaves nothing in it.
for before in "$written" "programs:${tab}${tab}zentrix --root${tab}${tab}\\n
"; do
  case="linked, $(printf '%s' "$before" | wc -l) lines"
  rm -rf "$dir/home" "$dir/dotfiles"; mkdir "$dir/home" "$dir/dotfiles"
  printf '%s' "$before" >"$dir/dotfiles/xscreensaver"
  ln -s ../dotfiles/xscreensaver "$dir/home/.xscreensaver"
  HOME=$dir/home sh "$command" add >/dev/null || say_fail "add failed"
  [ -L "$dir/home/.xscreensaver" ] || say_fail "add put a file in the link's place"
  [ "$(listed "$dir/dotfiles/xscreensaver")" = 1 ] || say_fail "add does not list zentrix once in the linked file"
  HOME=$dir/home sh "$command" remove >/dev/null || say_fail "remove failed"
  [ -L "$dir/home/.xscreensaver" ] && [ -e "$dir/home/.xscreensaver" ] || say_fail "remove did not keep the link and its file"
  [ "$(listed "$dir/dotfiles/xscreensaver")" = 0 ] || say_fail "remove left zentrix in the linked file"
done
case="usage"
HOME=$dir/home sh "$command" >/dev/null 2>&1; [ $? = 2 ] || say_fail "no argument is not a usage error"
HOME=$dir/home sh "$command" list >/dev/null 2>&1; [ $? = 2 ] || say_fail "an unknown verb is not a usage error"
exit $fail
