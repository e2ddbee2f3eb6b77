#!/bin/sh
# A private CUPS scheduler for tests, kept apart from the system's printers.
#   private-cupsd.sh start <dir>                    start it; prints the value for CUPS_SERVER
#   private-cupsd.sh stop <dir>                     stop the one started in <dir>, by its process id
#   private-cupsd.sh add-queue <dir> <name> <file> [model]
#                                                   add a queue whose device writes <file>;
#                                                   the model defaults to the generic PDF driver
#   private-cupsd.sh drivers <dir>                  list the drivers this cupsd offers
# Exit status 77 when no cupsd is installed, so that callers can skip.
set -eu

usage() {
    echo "usage: $0 start|stop|drivers <dir> | add-queue <dir> <name> <output file> [model]" >&2
    exit 2
}

[ $# -ge 2 ] || usage
action=$1
dir=$2
PATH=$PATH:/usr/sbin:/sbin
export PATH

find_cupsd() {
    if command -v cupsd >/dev/null 2>&1; then
        command -v cupsd
    elif [ -x /usr/sbin/cupsd ]; then
        echo /usr/sbin/cupsd
    else
        echo "private-cupsd: cupsd is not installed" >&2
        exit 77
    fi
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

write_config() {
    port=$1
    mkdir -p "$dir/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/ssl"
    if [ "$(id -u)" = 0 ]; then
        # Running as root, cupsd starts its filters as "lp": they must reach the spool.
        # SystemGroup must differ from the filters' group.
        run_as="User lp
Group lp
SystemGroup root"
        chmod 0755 "$dir"
        parent=$(dirname "$dir")
        while [ "$parent" != / ]; do
            if [ -z "$(find "$parent" -maxdepth 0 -perm -o+x)" ]; then
                echo "private-cupsd: $parent is closed to others; the filters (user lp) cannot reach the spool" >&2
            fi
            parent=$(dirname "$parent")
        done
    else
        # Not root: cupsd cannot change user and runs its filters as us.
        run_as=""
    fi
    cat >"$dir/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
$run_as
CONF
    cat >"$dir/cupsd.conf" <<CONF
LogLevel info
Listen 127.0.0.1:$port
Listen $dir/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
}

wait_for_socket() {
    tries=0
    while [ $tries -lt 100 ]; do
        if [ -S "$dir/cups.sock" ] && CUPS_SERVER="$dir/cups.sock" lpstat -r >/dev/null 2>&1; then
            return 0
        fi
        if ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
            echo "private-cupsd: cupsd ended at start; see $dir/log/error_log" >&2
            cat "$dir/log/error_log" >&2 2>/dev/null || true
            return 1
        fi
        sleep 0.1
        tries=$((tries + 1))
    done
    echo "private-cupsd: cupsd did not answer on $dir/cups.sock" >&2
    return 1
}

case $action in
start)
    cupsd=$(find_cupsd)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ -f "$dir/cupsd.pid" ] && kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
        echo "$dir/cups.sock"
        exit 0
    fi
    rm -f "$dir/cups.sock"
    write_config "$(free_port)"
    # -f keeps it in the foreground, so that the id we record is the scheduler's own.
    "$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    wait_for_socket || exit 1
    echo "$dir/cups.sock"
    ;;
stop)
    dir=$(cd "$dir" && pwd)
    [ -f "$dir/cupsd.pid" ] || exit 0
    pid=$(cat "$dir/cupsd.pid")
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        tries=0
        while kill -0 "$pid" 2>/dev/null && [ $tries -lt 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
    fi
    rm -f "$dir/cupsd.pid"
    ;;
drivers)
    dir=$(cd "$dir" && pwd)
    CUPS_SERVER="$dir/cups.sock" lpinfo -m
    ;;
add-queue)
    [ $# -eq 4 ] || [ $# -eq 5 ] || usage
    dir=$(cd "$dir" && pwd)
    name=$3
    output=$4
    model=${5:-}
    case $output in /*) ;; *) output=$(pwd)/$output ;; esac
    # By default the generic PDF driver of cups-filters: the device file holds a PDF whose
    # pages can be counted.
    [ -n "$model" ] || model=$(CUPS_SERVER="$dir/cups.sock" lpinfo -m 2>/dev/null |
        awk '$1 ~ /cupsfilters.drv\/pdf.ppd$/ || $1 ~ /Generic-PDF_Printer-PDF.ppd$/ { print $1; exit }')
    if [ -z "$model" ]; then
        echo "private-cupsd: no generic PDF driver found (lpinfo -m)" >&2
        exit 1
    fi
    touch "$output"
    [ "$(id -u)" = 0 ] && chmod 0666 "$output"
    CUPS_SERVER="$dir/cups.sock" lpadmin -p "$name" -E -v "file:$output" -m "$model"
    CUPS_SERVER="$dir/cups.sock" cupsaccept "$name" 2>/dev/null || true
    ;;
*)
    usage
    ;;
esac
