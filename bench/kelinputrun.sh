# Sourced by the workbook bench scripts: one measured kelinput run.
# runkelinput BUILD WORKBOOK converts the workbook's first sheet with BUILD's
# kelinput, in $work, held to $limit_mb of address space and $limit_s
# seconds. It sets `load` (the load average before the run), `status`,
# `seconds`, `cpu` (user + system seconds) and `kb` (peak memory), and leaves
# the converted text in $work/work.txt and kelinput's messages in
# $work/err.txt.
runkelinput() {
    printf 'Excel\r\n%s\r\n\r\n1\r\n' "$2" > "$work/work.txt"
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    local user sys
    set +e
    ( ulimit -v $((limit_mb * 1024)); KELVOR_UNATTENDED=1 /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" \
        timeout "$limit_s" "$1/analysis/app/kelinput" "$work/work.txt" >/dev/null 2>"$work/err.txt" )
    status=$?
    read -r seconds user sys kb < <(tail -n 1 "$work/time.txt" 2>/dev/null)
    set -e
    if [[ ${kb:-} =~ ^[0-9]+$ ]]; then
        cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    else
        seconds=- cpu=- kb=0
    fi
}
