# Sourced by the scripts that change the machine (packages, locales).
# Runs COMMAND as root: directly when this already runs as root, through
# sudo otherwise.
#   as_root COMMAND [ARGUMENT...]
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}
