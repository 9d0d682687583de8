#!/usr/bin/env bash
# The Debian package on a fresh Debian 12 system: it installs with apt, starts from its
# menu entry's command, and removes cleanly. Needs root, debootstrap and Debian's mirror.
#   tools/package_check.sh PACKAGE.deb ROOT
# ROOT is made with debootstrap when it does not exist yet (minbase, about a minute), and
# is changed by the check: give a folder of its own, not a system in use.
set -euo pipefail
deb=$(realpath "${1:?usage: tools/package_check.sh PACKAGE.deb ROOT}")
root=${2:?usage: tools/package_check.sh PACKAGE.deb ROOT}
say() { echo "package_check: $*"; }

if [ ! -x "$root/usr/bin/apt-get" ]; then
  say "making a fresh Debian 12 in $root"
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian > "$root.debootstrap.log" 2>&1
fi
mounted=()
cleanup() { for m in "${mounted[@]}"; do umount "$m" || true; done; }
trap cleanup EXIT
for d in proc sys dev; do
  if ! mountpoint -q "$root/$d"; then
    mount --bind "/$d" "$root/$d"
    mounted+=("$root/$d")
  fi
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$root/tmp/pellix.deb"
in_root() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games \
  DEBIAN_FRONTEND=noninteractive /bin/bash -c "$1"; }
# What a system has outside the package manager's own records, logs and caches.
listing() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
    -o -path ./var/cache -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./var/log \) -prune -o -print) |
    sort
}

in_root "apt-get update -qq"
listing > "$root.before"
say "apt install ./pellix.deb"
in_root "apt-get install -y -qq /tmp/pellix.deb > /tmp/install.log 2>&1" || { cat "$root/tmp/install.log"; exit 1; }
in_root "dpkg -L pellix" > "$root.files"
in_root "pellix --version"
in_root "pellix --help" > /dev/null
exec_line=$(in_root "sed -n 's/^Exec=//p' /usr/share/applications/io.github.pellix.Pellix.desktop")
say "the menu entry's command: $exec_line"
# Without a display it must say so and end; under a virtual X server it must play.
set +e
in_root "cd /tmp && $exec_line"
status=$?
set -e
[ "$status" -eq 1 ] || { say "without a display: status $status, want 1"; exit 1; }
in_root "apt-get install -y -qq xvfb xauth > /dev/null 2>&1"
in_root "cd /tmp && xvfb-run -a -s '-screen 0 1024x768x24' $exec_line --frames 120"
grep -q "Entering Message Loop" "$root/root/.local/share/pellix/Log.txt"
say "played 120 frames from the menu entry's command under Xvfb"
in_root "apt-get purge -y -qq --autoremove xvfb xauth > /dev/null 2>&1"

say "apt remove pellix"
in_root "apt-get remove -y -qq --autoremove pellix > /dev/null 2>&1"
left=0
while read -r file; do
  if [ -e "$root$file" ] && [ ! -d "$root$file" ]; then
    say "left behind: $file"
    left=1
  fi
done < "$root.files"
in_root "dpkg -s pellix > /dev/null 2>&1" && { say "still installed"; left=1; }
listing > "$root.after"
# The player's own folders are the player's (as with any game); configuration files the
# dependencies leave until they are purged are theirs.
new=$(comm -13 "$root.before" "$root.after" | grep -i pellix |
  grep -v -e '^./root/.local/share/pellix' -e '^./root/.config/pellix' || true)
if [ -n "$new" ]; then
  say "new files named pellix: $new"
  left=1
fi
[ "$left" -eq 0 ] && say "removed cleanly"
exit "$left"
