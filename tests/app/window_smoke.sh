#!/usr/bin/env bash
# Starts wordmere on a real X server (Xvfb), waits for its window titled "Wordmere", ends it with a
# signal and checks that it quit through the normal path (exit status 0, progress saved).
# usage: window_smoke.sh WORDMERE_BINARY [SIGNAL]
set -euo pipefail
bin=$1
sig=${2:-TERM}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
unset QT_QPA_PLATFORM
export support=$(cd "$(dirname "$0")/../support" && pwd)
# The program links no test main: in a sanitizer build, the test suite's suppression list tells the leak
# checker which system libraries' leaks to look past.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$support/lsan-suppressions.txt}

export bin sig work
inner=$work/inner.sh
cat >"$inner" <<'INNER'
#!/usr/bin/env bash
set -u
source "$support/xvfb-wait.sh"
"$bin" >"$work/out.txt" 2>&1 &
pid=$!
titled() { xwininfo -root -tree 2>/dev/null | grep -q '"Wordmere"'; }
if ! wait_for titled; then
  echo "no window titled Wordmere"; kill -KILL $pid; exit 3
fi
kill -$sig $pid
wait $pid
echo "exit status $?"
INNER
chmod +x "$inner"
result=$(bash "$(dirname "$0")/../support/with-xvfb.sh" "$inner")
echo "$result"
grep -q "exit status 0" <<<"$result" || { cat "$work/out.txt"; exit 1; }
# The quit path saved the progress store.
test -s "$work/config/Wordmere/Wordmere.plist" || { echo "progress was not saved at quit"; exit 1; }
echo "ok: window shown, SIG$sig ended it cleanly, progress saved"
