# Helpers for the Xvfb tests that run the program against a promo catalogue on the loopback interface.
# Source it; start_promo_catalogue sets catalogue_pid and catalogue_port and exports promo_requests.

# start_promo_catalogue SERVER_BINARY BANNER_GIF WORK_DIR [still|animated|none] [FAULT]
# With "still" (the default), the server hands out the banner's first frame only (a GIF of one frame made
# with ffmpeg); with "none" its catalogue lists no banner at all, so that the house banners show. FAULT is
# handed to the server (promo_catalogue.cpp).
start_promo_catalogue() {
  local server=$1 gif=$2 dir=$3 fault=${5:-}
  [ "${4:-still}" = none ] && fault=--no-banners
  if [ "${4:-still}" = still ]; then
    ffmpeg -v error -y -i "$gif" -frames:v 1 "$dir/still-banner.gif" || return 1
    gif=$dir/still-banner.gif
  fi
  export promo_requests=$dir/promo-requests.txt
  : >"$promo_requests"
  mkfifo "$dir/catalogue-port"
  "$server" "$gif" "$promo_requests" $fault >"$dir/catalogue-port" &
  catalogue_pid=$!
  read -r -t $((10 * ${WORDMERE_WAIT_SCALE:-1})) catalogue_port <"$dir/catalogue-port" || { echo "the promo catalogue did not start" >&2; return 1; }
  export catalogue_port
}

# write_promo_settings SETTINGS_FILE: settings that send the catalogue, look-up and upload requests to it.
write_promo_settings() {
  mkdir -p "$(dirname "$1")"
  cat >"$1" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>BrevaloCatalogueURL</key><string>http://127.0.0.1:$catalogue_port</string>
  <key>BrevaloLookupURL</key><string>http://127.0.0.1:$catalogue_port</string>
  <key>TallyvaneUploadURL</key><string>http://127.0.0.1:$catalogue_port/upload</string>
</dict>
</plist>
PLIST
}

# Folders of the program's own under $work (runtime, settings, data, caches) for a run on a real X server;
# exports `settings` (the settings file) and `events` (the reporter's events file).
enter_program_world() {
  unset QT_QPA_PLATFORM
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
  mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
  export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
  export settings=$work/config/Wordmere/Wordmere.plist events=$work/data/Wordmere/reporter/events.log
  mkdir -p "$(dirname "$settings")"
}

# copy_program ROOT: a copy of the program `bin` under ROOT whose bundle's resources are links to the
# program's own, for a script to replace some of them with files of its own; sets `resources` to the
# program's resources folder.
copy_program() {
  local root=$1
  mkdir -p "$root/bin" "$root/share/wordmere/Resources"
  cp "$bin" "$root/bin/wordmere"
  cp "$(dirname "$bin")/../share/wordmere/Info.plist" "$root/share/wordmere/"
  resources=$(readlink -f "$(dirname "$bin")/../share/wordmere/Resources")
  local f
  for f in "$resources"/*; do ln -s "$f" "$root/share/wordmere/Resources/"; done
}
