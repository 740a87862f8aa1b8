# shellcheck shell=sh
# Shared by the benches that run programs on a virtual X display; sourced,
# not run.

# start_virtual_display FILE SIZE: starts an Xvfb of SIZE (WxHxDEPTH), its
# pid in $started_server. It picks a free display itself, so no number in use
# is taken for ours, and writes it to FILE once it takes clients; it never
# resets between them, as a server does by default when its last client
# goes, so a program started just as another ends still finds it.
start_virtual_display() {
  Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp -noreset 3>"$1" >/dev/null 2>&1 &
  # shellcheck disable=SC2034  # read by the benches that source this
  started_server=$!
}

# display_of FILE: the display a server started so writes there (":N"),
# once it has, waiting up to 10 s.
display_of() {
  for _ in $(seq 100); do
    grep -q . "$1" 2>/dev/null && break
    sleep 0.1
  done
  echo ":$(cat "$1")"
}

# run_time PID: the nanoseconds the kernel has run it, 0 once it is gone.
run_time() {
  cut -d' ' -f1 "/proc/$1/schedstat" 2>/dev/null || echo 0
}
