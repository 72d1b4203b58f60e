# The private home of the scripts that run the real program, sourced by them and by tools/test.sh:
# the folders that private_home.h lays out for the test executables, <folder>/home with the XDG
# base folders inside it and <folder>/runtime, private to its user.

# Makes the folders under $1 and prints HOME and the XDG variables, one NAME=value per line.
private_home_variables() {
    mkdir -p "$1/home" "$1/runtime"
    chmod 700 "$1/runtime"
    printf '%s\n' "HOME=$1/home" "XDG_CONFIG_HOME=$1/home/.config" "XDG_DATA_HOME=$1/home/.local/share" \
        "XDG_CACHE_HOME=$1/home/.cache" "XDG_STATE_HOME=$1/home/.local/state" "XDG_RUNTIME_DIR=$1/runtime"
}

# The same, exported into the calling shell.
use_private_home() {
    local variables line
    variables="$(private_home_variables "$1")" || return 1
    while IFS= read -r line; do export "${line?}"; done <<<"$variables"
}
