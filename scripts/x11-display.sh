# Sourced by the test scripts: an X server of its own (Xvfb, on a display
# number it picks free) with the openbox window manager, for the tests that
# check what a window manager does (ctest label x11). start_x11_display
# exports DISPLAY once openbox has taken the screen; stop_x11_display ends
# both (call it from the caller's EXIT trap).
x11_server_pid=""
x11_wm_pid=""
x11_dir=""

start_x11_display() {
  x11_dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$x11_dir/display" >"$x11_dir/xvfb.log" 2>&1 &
  x11_server_pid=$!
  local tries=0
  # The server writes its display number once it accepts connections.
  until [ "$(wc -l <"$x11_dir/display")" -ge 1 ]; do
    kill -0 "$x11_server_pid" 2>/dev/null || { cat "$x11_dir/xvfb.log"; echo "Xvfb did not start"; return 1; }
    ((++tries < 300)) || { echo "Xvfb gave no display number"; return 1; }
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$x11_dir/display")"
  openbox --sm-disable >"$x11_dir/openbox.log" 2>&1 &
  x11_wm_pid=$!
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$x11_wm_pid" 2>/dev/null || { cat "$x11_dir/openbox.log"; echo "openbox did not start"; return 1; }
    ((++tries < 300)) || { echo "openbox did not take the screen"; return 1; }
    sleep 0.1
  done
  echo "X server on $DISPLAY with openbox for the x11 tests"
}

stop_x11_display() {
  for pid in "$x11_wm_pid" "$x11_server_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  x11_wm_pid=""
  x11_server_pid=""
  [ -z "$x11_dir" ] || rm -rf "$x11_dir"
  x11_dir=""
}
