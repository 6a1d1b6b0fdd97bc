# Sourced by the scripts that fetch from Debian's archive without touching
# the machine's apt setup: a private apt configuration in a folder of its
# own (sources, lists, cache, state), built from the archives the machine's
# apt uses, as that apt itself reports them. Reading them through apt rather
# than parsing sources.list and .sources files here means that whatever the
# machine's apt accepts (an archive named both in sources.list and in a
# .sources file, with or without Signed-By, is a warning there) works here.
# APT_CONFIG, when set, names the machine's configuration as for apt itself.

# The machine's archives as "URI SUITE COMPONENT..." lines, one per archive
# and suite.
machine_archives() {
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 2>/dev/null |
        awk 'NF == 3 {
                 key = $1 " " $2
                 if (!(key in seen)) { order[++n] = key; seen[key] = "" }
                 if (index(" " seen[key] " ", " " $3 " ") == 0) seen[key] = seen[key] " " $3
             }
             END { for (i = 1; i <= n; i++) print order[i] seen[order[i]] }'
}

# The keyring files the machine's apt trusts: its trusted.gpg and
# trusted.gpg.d, and every keyring file its sources name with Signed-By
# (inline keys are left out).
machine_keyrings() {
    local trusted parts list sourceparts
    eval "$(apt-config shell trusted Dir::Etc::Trusted/f parts Dir::Etc::TrustedParts/d \
        list Dir::Etc::SourceList/f sourceparts Dir::Etc::SourceParts/d)"
    [ -f "$trusted" ] && echo "$trusted"
    find "$parts" -maxdepth 1 \( -name '*.gpg' -o -name '*.asc' \) 2>/dev/null
    cat "$list" "$sourceparts"/*.list "$sourceparts"/*.sources 2>/dev/null |
        grep -oiE '(signed-by=|^Signed-By:[[:space:]]*)/[^][:space:]]+' |
        sed -E 's/^[^/]*//' | sort -u | while read -r file; do [ -f "$file" ] && echo "$file"; done
}

# Writes a private apt configuration in DIR for entries of TYPE ("deb" or
# "deb-src") from the machine's archives, for ARCHITECTURE (a binary one, or
# the machine's own), and sets APT_OPTIONS to the apt-get options that use
# it. Signatures are checked against the keys the machine trusts.
#   private_apt DIR TYPE [ARCHITECTURE]
private_apt() {
    local dir="$1" type="$2" arch="${3:-}" archives
    archives=$(machine_archives)
    [ -n "$archives" ] || { echo "error: the machine's apt names no archive (apt-get indextargets)" >&2; return 1; }
    rm -rf "$dir/etc"
    mkdir -p "$dir/etc/sources.list.d" "$dir/etc/preferences.d" "$dir/etc/trusted.gpg.d" \
        "$dir/state/lists/partial" "$dir/cache/archives/partial"
    : >"$dir/state/status"
    local option=""
    [ -n "$arch" ] && [ "$type" = deb ] && option="[arch=$arch] "
    sed "s|^|$type $option|" <<<"$archives" >"$dir/etc/sources.list"
    local keyring n=0
    while read -r keyring; do
        n=$((n + 1))
        local name="$n-$(basename "$keyring")"
        case "$name" in *.gpg | *.asc) ;; *) name="$name.gpg" ;; esac
        ln -sfn "$keyring" "$dir/etc/trusted.gpg.d/$name"
    done < <(machine_keyrings)
    APT_OPTIONS=(
        -o Dir::Etc::SourceList="$dir/etc/sources.list"
        -o Dir::Etc::SourceParts="$dir/etc/sources.list.d"
        -o Dir::Etc::Trusted="$dir/etc/trusted.gpg"
        -o Dir::Etc::TrustedParts="$dir/etc/trusted.gpg.d"
        -o Dir::Etc::Preferences=/dev/null
        -o Dir::Etc::PreferencesParts="$dir/etc/preferences.d"
        -o Dir::State="$dir/state"
        -o Dir::State::Lists="$dir/state/lists"
        -o Dir::State::status="$dir/state/status"
        -o Dir::Cache="$dir/cache"
        -o Dir::Cache::pkgcache=""
        -o Dir::Cache::srcpkgcache=""
        -o APT::Sandbox::User=root
        -o Debug::NoLocking=1
    )
    [ -z "$arch" ] || APT_OPTIONS+=(-o APT::Architecture="$arch" -o APT::Architectures::="$arch")
}
