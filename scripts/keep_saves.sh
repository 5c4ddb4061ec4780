#!/usr/bin/env bash
# Keeps the player's saves (data/save) and play-by-e-mail turns (data/pbem)
# out of the build: they live in the user's data folder,
# $XDG_DATA_HOME/tidereach (by default ~/.local/share/tidereach), and the game
# folder holds links to them, so removing the build loses none of them.
# What a game folder's own save folders already hold is moved there first.
# A link that leads to the kept folder, however its path is spelled, is the
# one made here; when the player removed that folder since, it is made again.
# Any other link is the player's (to keep the saves elsewhere) and is left as
# it is, said in one line when it points to nothing. An entry the same in
# both places is kept once; one that differs is kept twice, the game folder's
# under a name of its own, said in one line with which is the newer by the
# time the game wrote into each (its Info.ini), never by file times.
# When the data folder cannot take them (full, read-only), the saves stay
# whole in the game folder, which is then not linked, and one line says why
# (one for both folders when a file stands in the data folder's place): the
# game still starts and saves there until a later start moves them.
#
# How a folder moves, so that a start cut at any instant, inside any command,
# leaves the game's save folder leading to every save the player had:
# 1. The game's own locks on both save folders are held from the first copy
#    to the last placement: a save of the game reads the save it replaces
#    and swaps its own in under that lock, so it waits for the move whole.
# 2. Each entry not kept alike yet is copied into a folder of the script's
#    own beside the kept folder (.keep_saves.<folder>.copy.*, recorded in the
#    game's data folder so that a start with another data folder finds it),
#    compared, and renamed into the kept folder, never over a name there.
#    Each name placed is recorded first (.keep_saves.<folder>.placed.* in the
#    game's data folder) until the exchange is done: a game saving that name
#    again before it wrote a later version, which a later start keeps under
#    the name, the cut start's copy beside it under a name of its own.
# 3. Only then the game folder's save folder and a link to the kept one
#    change places in one exchange: the folder left is
#    .keep_saves.<folder>.out.* in the game's data folder. Without the
#    exchange (some file systems) the folder is moved out, then linked: in
#    between there is no save folder, and a game's save waits for the game
#    folder's lock, held by the script throughout.
# 4. Each entry moved out is compared with what is kept; only a byte-equal
#    original goes, renamed into .keep_saves.<folder>.equal.*, which alone is
#    removed blindly. One that differs (the game saved the name again since a
#    start was cut) is kept beside, under a name of its own.
# The game's own working folders (.saving%*, .old%*) are the game's: never
# copied as saves, and tidied by the game's own rule first.
# discard is the one place anything is removed. Each entry is compared
# once: what this start compared or copied and found alike is known alike
# later in the same start while its files stay unchanged (same sizes, times
# and inodes).
#
# Starts at once take turns, by locks always taken in one order: the game
# folder's (starts with different data folders on it), the data folder's,
# then the game's own on the kept save folder and on the game folder's.
#
# usage: scripts/keep_saves.sh <game folder>
set -euo pipefail
shopt -s extglob

game=${1:?usage: scripts/keep_saves.sh <game folder>}
data_home=${XDG_DATA_HOME:-}
# Only an absolute path counts; anything else means the default.
[[ $data_home == /* ]] || data_home="$HOME/.local/share"
# One spelling, whatever slashes the setting doubles or ends with.
data_home=${data_home//+(\/)/\/}
kept="${data_home%/}/tidereach"
gdata="$game/data"
# What tells a clashing entry of the game folder from the kept one: in front,
# where the Saved-game list, which cuts a long name short, still shows it.
clash_mark="(game folder"
# The game's rule for a save's name, in UTF-16 units.
max_save_units=54

# pause_at <step>: with TIDEREACH_KEEP_SAVES_PAUSE_AT=<step>, says so on the
# standard output and stops there the first time, so that a test can kill the
# start at that very step as a power cut would, or let it go on.
pause_at() {
  [ "${TIDEREACH_KEEP_SAVES_PAUSE_AT:-}" = "$1" ] || return 0
  TIDEREACH_KEEP_SAVES_PAUSE_AT=
  echo "paused at $1"
  kill -STOP $$
}

# hold <folder> [what to say when waiting]: holds a lock on the folder until
# the script ends; the commands it runs inherit it, so a start killed while
# one runs leaves the lock to that command until it ends. A folder that takes
# no lock is not waited on.
held=()
hold() {
  local fd taken=0 path
  # A second lock of this process's own on a folder would wait for itself.
  for path in "${held[@]}"; do [ ! "$path" -ef "$1" ] || return 0; done
  { exec {fd}<"$1"; } 2>/dev/null || return 0
  held+=("$1")
  flock -n -E 3 "$fd" 2>/dev/null || taken=$?
  [ "$taken" = 3 ] || return 0
  [ -z "${2:-}" ] || echo "$2" >&2
  pause_at waiting
  flock "$fd" 2>/dev/null || true
}

# discard <path>: the one place anything is removed, and only what the script
# itself makes: its own folders (.keep_saves.*), whatever is inside one of its
# copy folders, the game's working folders inside a folder it moved out of
# the game's reach, and the link it made. A folder's modes copied from a save
# (read-only, say) do not keep it. 1, said, when it cannot be removed.
discard() {
  local name=${1##*/} parent=${1%/*} out
  case "$name/${parent##*/}" in
    .keep_saves.*/* | */.keep_saves.*.copy.* | .saving%*/.keep_saves.*.out.* | .old%*/.keep_saves.*.out.*) ;;
    .saving%*/.keep_saves.*.verified.* | .old%*/.keep_saves.*.verified.*) ;;
    # Tidied under the game's lock of the save folder about to move.
    .saving%*/* | .old%*/*) [ "$parent" = "${here:-}" ] || { echo "keep_saves.sh: $1 is not the script's to remove" >&2; return 1; } ;;
    *) [[ -L $1 && ($1 == "$gdata/save" || $1 == "$gdata/pbem") ]] ||
      { echo "keep_saves.sh: $1 is not the script's to remove" >&2; return 1; } ;;
  esac
  out=$(rm -rf -- "$1" 2>&1) && return 0
  out=$({ chmod -R u+rwx -- "$1" && rm -rf -- "$1"; } 2>&1) && return 0
  echo "$1 was left by moving saves and could not be removed ($(reason_of "$out")): the next ./run.sh tries again." >&2
  return 1
}

# names <name>...: the names quoted, as the player's lines give them.
names() { printf '"%s" ' "$@"; }

# reason_of <what a failed command printed>: the system's reason, last of its last line.
reason_of() {
  local line=${1##*$'\n'}
  echo "${line##*: }"
}

# in_the_way <path>: what stands, not a folder, where the path or a folder
# above it belongs (a file, or a link to nothing); nothing when none does.
in_the_way() {
  local path=$1
  while [ ! -e "$path" ] && [ ! -L "$path" ]; do
    path=${path%/*}
    [ -n "$path" ] || return 0
  done
  [ -d "$path" ] || echo "$path"
}

# in_units <KiB> [up]: a size as the player reads it, rounded down (or up).
in_units() {
  local kib=${1:-0}
  if [ "$kib" -lt 1024 ]; then echo "$kib kB"
  elif [ "${2:-}" = up ]; then echo "$(((kib + 1023) / 1024)) MB"
  else echo "$((kib / 1024)) MB"
  fi
}

# room_words: how much room the entries not kept yet (to_copy) need, and how
# much is free where they go.
room_words() {
  local need free
  need=$(du -skc -- "${to_copy[@]}" 2>/dev/null | tail -n 1) || true
  need=${need%%[[:space:]]*}
  free=$(df -Pk -- "$there" 2>/dev/null | awk 'NR == 2 { print $4 }') || true
  [[ $need =~ ^[0-9]+$ ]] || return 0
  if [[ $free =~ ^[0-9]+$ ]]; then echo " (they need $(in_units "$need" up), $(in_units "$free") free there)"
  else echo " (they need $(in_units "$need" up))"
  fi
}

# cause_of <reason> <what otherwise>: sets the player's words for a failure
# on the data folder side, what went wrong and what to do; shared when what
# stands in the way is above the folder, the same for saves and turns.
cause_of() {
  local blocker
  blocker=$(in_the_way "$there")
  shared=
  [ -z "$blocker" ] || [ "$blocker" = "$there" ] || shared=yes
  if [ -L "$blocker" ] && [ ! -e "$blocker" ]; then
    what="$blocker leads to $(readlink -- "$blocker"), which is not there (a disk not mounted?)"
    todo="mount it, or remove the link"
    return
  elif [ -n "$blocker" ]; then
    what="$blocker is a file, where a folder belongs"
    todo="move that file away"
    return
  fi
  case $1 in
    *"No space left"*) what="$there is full$(room_words)"; todo="free room there" ;;
    *"Read-only file system"*) what="$there is on a read-only disk"; todo="make it writable" ;;
    *"Permission denied"*) what="$there may not be written"; todo="make it writable" ;;
    *) what=$2; todo="mend that" ;;
  esac
}

# label: what the folder holds, as the player's lines name it.
label() {
  if [ "$folder" = pbem ]; then echo "Play-by-e-mail turns"; else echo "Saves"; fi
}

# not_moved <what failed> <reason>: the one line the player reads when the
# saves stay in the game folder, for a failure on the data folder side.
not_moved() {
  local what todo shared
  cause_of "$2" "$1 ($2)"
  if [ -n "$shared" ]; then defer moved; else say_not_moved "$what" "$todo"; fi
}
say_not_moved() {
  echo "$(label) not moved: $1. They stay in $here as they were, and the game saves there meanwhile;" \
    "$2 and the next ./run.sh moves them." >&2
}

# not_linked <what a command printed>: the line for a game folder's save folder
# that cannot be replaced by a link (its data folder may not be written).
not_linked() {
  echo "$here could not be replaced by a link to $there ($(reason_of "$1")): mend that, and the next" \
    "./run.sh links it" >&2
}

# not_kept <reason>: the line for a folder with nothing to move, whose place in
# the data folder cannot be made.
not_kept() {
  local what todo shared
  cause_of "$1" "$there could not be made ($1)"
  if [ -n "$shared" ]; then defer kept; else say_not_kept "$what" "$todo"; fi
}
say_not_kept() {
  echo "$(label) not kept outside the build: $1. New ones go into $here meanwhile;" \
    "$2 and the next ./run.sh moves them." >&2
}

# defer <moved|kept>: a cause both folders share is said once for both, when
# both are done: the folder and the words are kept until then.
deferred=()
defer() {
  deferred+=("$1:$folder")
  deferred_what=$what
  deferred_todo=$todo
}
say_deferred() {
  [ ${#deferred[@]} -gt 0 ] || return 0
  if [ ${#deferred[@]} = 1 ]; then
    folder=${deferred[0]#*:}
    here="$gdata/$folder"
    if [ "${deferred[0]%%:*}" = moved ]; then say_not_moved "$deferred_what" "$deferred_todo"
    else say_not_kept "$deferred_what" "$deferred_todo"
    fi
  elif [[ " ${deferred[*]}" == *" moved:"* ]]; then
    echo "Saves and play-by-e-mail turns not moved: $deferred_what. They stay in $gdata/save and $gdata/pbem as" \
      "they were, and the game saves there meanwhile; $deferred_todo and the next ./run.sh moves them." >&2
  else
    echo "Saves and play-by-e-mail turns not kept outside the build: $deferred_what. New ones go into $gdata/save" \
      "and $gdata/pbem meanwhile; $deferred_todo and the next ./run.sh moves them." >&2
  fi
}

# same <entry> <entry>: whether both stand alike, links as links.
same() {
  diff -r -q --no-dereference -- "$1" "$2" >/dev/null 2>&1
}

# stamps_of <folder>: sets stamps to each entry's names, kinds, sizes, inodes
# and times of all it holds, which any write into it changes (the change
# time at least); in one look at the whole folder.
declare -A stamps=()
stamps_of() {
  local path attrs
  stamps=()
  while IFS= read -r -d '' path && IFS= read -r -d '' attrs; do
    stamps[${path%%/*}]+="$path $attrs/"
  done < <(find -P "$1" -mindepth 1 -printf '%P\0%y %s %i %T@ %C@\0' 2>/dev/null)
}

# exists <path>: whether anything stands there, a link to nothing too.
exists() { [ -e "$1" ] || [ -L "$1" ]; }

# unreadable_in <entry>: the first file or folder under it the user may not read.
unreadable_in() {
  find -P "$1" \( -type d \( ! -readable -o ! -executable \) -o -type f ! -readable \) -print -quit 2>/dev/null ||
    true
}

# entries_of <folder>: sets entries to what the folder holds, hidden ones too.
entries_of() {
  shopt -s dotglob nullglob
  entries=("$1"/*)
  shopt -u dotglob nullglob
}

# is_game_work <name>: one of the game's own working folders, not a save.
is_game_work() { [[ $1 == .saving%* || $1 == .old%* ]]; }

# copy_folder <parent>: sets copy to a new folder of the script's own in that
# folder (beside the kept one), recorded in the game's data folder first when
# it is elsewhere, so that whichever start of this game folder comes next
# finds it. 1, with the reason in out, when it cannot be made.
copy_folder() {
  local unique=$SRANDOM$$
  copy="$1/.keep_saves.$folder.copy.$unique"
  not_recorded=
  if [ "$1" != "$gdata" ] && ! out=$(ln -s -- "$copy" "$gdata/.keep_saves.$folder.copying.$unique" 2>&1); then
    copy=
    not_recorded=yes
    return 1
  fi
  out=$(mkdir -- "$copy" 2>&1) && return 0
  discard "$gdata/.keep_saves.$folder.copying.$unique" 2>/dev/null || true
  copy=
  return 1
}

# discard_copy: removes the copy folder and its record.
discard_copy() {
  [ -n "$copy" ] || return 0
  discard "$copy" || true
  [ "${copy%/*}" = "$gdata" ] || discard "$gdata/.keep_saves.$folder.copying.${copy##*.}" || true
  copy=
}

# read_records: sets cut_placed to the names placed in the kept folder by
# starts cut before their exchange, by their records for this kept folder.
declare -A cut_placed=()
read_records() {
  local record entry
  cut_placed=()
  shopt -s nullglob
  for record in "$gdata"/.keep_saves."$folder".placed.*; do
    [ -d "$record" ] && [ ! -L "$record" ] && [ "$record/at" -ef "$there" ] || continue
    entries_of "$record/names"
    for entry in "${entries[@]}"; do cut_placed[${entry##*/}]=1; done
  done
  shopt -u nullglob
}

# record_placing <name>: records that this start places that name in the
# kept folder, the record made first. 1, with the reason in out, when it cannot.
record=
keep_record=
record_placing() {
  if [ -z "$record" ]; then
    record="$gdata/.keep_saves.$folder.placed.$SRANDOM$$"
    out=$({ mkdir -- "$record" && ln -s -- "$there" "$record/at" && mkdir -- "$record/names"; } 2>&1) ||
      { record=; return 1; }
  fi
  out=$({ : >"$record/names/$1"; } 2>&1)
}

# discard_records: once the game folder's save folder is linked, no record
# of what was placed before is needed.
discard_records() {
  local left
  shopt -s nullglob
  for left in "$gdata"/.keep_saves."$folder".placed.*; do discard "$left" || true; done
  shopt -u nullglob
  record=
}

# clear_leftovers: removes what starts cut short left: copy folders (also in
# another data folder, by their record), originals found equal, the link a
# start made to take the save folder's place, and an earlier release's
# stamps. Under the game folder's and the data folder's locks, so none of
# them is a running start's.
clear_leftovers() {
  local left target
  shopt -s nullglob
  for left in "$gdata"/.keep_saves.*.copying.*; do
    target=$(readlink -- "$left") || continue
    [[ ${target##*/} == .keep_saves.*.copy.* ]] && { [ ! -e "$target" ] || discard "$target"; } || continue
    discard "$left" || true
  done
  for left in "$gdata"/.keep_saves.*.copy.* "$gdata"/.keep_saves.*.equal.* "$kept"/.keep_saves.*.copy.* \
    "$kept"/.keep_saves.*.moved.*; do
    discard "$left" || true
  done
  for left in "$gdata"/.keep_saves.*.out.*; do
    [ ! -L "$left" ] || discard "$left" || true
  done
  shopt -u nullglob
}

# clash_name <name> <n>: the n-th name for the game folder's entry of a name
# the target holds otherwise, within the game's rule for a save's name: the
# mark first, the name cut to fit and without blanks at its end, as the game
# trims a name.
clash_name() {
  local LC_ALL=C.UTF-8 mark="$clash_mark) " base=$1 name units i c code
  [ "$2" = 1 ] || mark="$clash_mark $2) "
  name=$mark
  units=${#mark}
  for ((i = 0; i < ${#base}; i++)); do
    c=${base:i:1}
    printf -v code '%d' "'$c"
    # A letter past the first 65,536 takes two UTF-16 units.
    units=$((units + (code > 0xFFFF ? 2 : 1)))
    [ "$units" -le "$max_save_units" ] || break
    name+=$c
  done
  echo "${name%%+([[:blank:]])}"
}

# find_place <entry> <target>: sets dest to where the target holds an entry
# alike, under its name or, a clash placed before, under one of its own; else
# to the first of those names that is free. n is the next name's number.
# A name of those that a start cut before its exchange placed (cut_placed)
# holding otherwise holds that start's copy, older than the entry the game
# wrote since: dest is that name all the same, and aside tells it.
find_place() {
  local name=${1##*/}
  dest="$2/$name"
  n=1
  aside=
  while exists "$dest" && ! same "$1" "$dest"; do
    [ -z "${cut_placed[${dest##*/}]:-}" ] || { aside=yes; return 0; }
    dest="$2/$(clash_name "$name" "$n")"
    n=$((n + 1))
  done
}

# set_aside <target> <name>: the cut start's copy at dest goes to the first
# free name of its own, moved_to. 1, with what failed in out.
set_aside() {
  local name=$2
  moved_to=$dest
  while exists "$dest"; do
    while exists "$moved_to"; do
      moved_to="$1/$(clash_name "$name" "$n")"
      n=$((n + 1))
    done
    out=$(mv -n -T -- "$dest" "$moved_to" 2>&1) || rename_read_only "$dest" "$moved_to" || exists "$moved_to" || return 1
  done
}

# copy_entry <entry>: copies it into the copy folder (made now, beside the
# target, when there is none) and compares the copy. 1, with what failed in
# out, when it cannot.
copy_entry() {
  local name=${1##*/}
  [ -n "$copy" ] || copy_folder "$copy_parent" || return 1
  ! exists "$copy/$name" || discard "$copy/$name" || return 1
  out=$(cp -R -P --preserve=mode,timestamps -- "$1" "$copy/" 2>&1) || return 1
  same "$1" "$copy/$name" || { out="the copy of $name differs from it"; return 1; }
}

# rename_read_only <folder> <to>: a folder the user may not write (a save's
# modes) moves into another folder all the same, its modes kept.
rename_read_only() {
  [ -d "$1" ] && [ ! -L "$1" ] && [ ! -w "$1" ] || return 1
  local mode
  mode=$(stat -c %a -- "$1") && chmod u+w -- "$1" && mv -n -T -- "$1" "$2" || return 1
  if [ -e "$1" ]; then chmod -- "$mode" "$1"; else chmod -- "$mode" "$2"; fi
}

# place <entry> <target>: puts its copy at $dest in the target, copied now
# unless the copy folder holds it (made whole from it, by the caller's
# word); when that name was taken meanwhile, under the next name of its
# own. Each name is recorded first where a record is kept. 1, with what
# failed in out.
place() {
  local name=${1##*/}
  if [ -z "$copy" ] || ! exists "$copy/$name"; then copy_entry "$1" || return 1; fi
  # -n never replaces a name there.
  while :; do
    [ -z "$keep_record" ] || record_placing "${dest##*/}" || return 1
    out=$(mv -n -T -- "$copy/$name" "$dest" 2>&1) || rename_read_only "$copy/$name" "$dest" || exists "$dest" || return 1
    exists "$copy/$name" || return 0
    dest="$2/$(clash_name "$name" "$n")"
    n=$((n + 1))
  done
}

# saved_at <entry>: the time the game wrote into the save (its Info.ini's
# [Save] Date, yy.mm.dd hh:mm); nothing when it holds none.
saved_at() {
  [ -f "$1/Info.ini" ] || return 0
  awk '{ sub(/\r$/, "") } /^\[/ { section = $0; next }
    section == "[Save]" && /^Date = [0-9][0-9]\.[0-9][0-9]\.[0-9][0-9] [0-9][0-9]:[0-9][0-9]$/ { print substr($0, 8); exit }' \
    "$1/Info.ini" 2>/dev/null || true
}

# newer_words <entry> <its name> <entry> <its name>: which was saved later, by
# the times the game wrote into them; nothing when either holds none.
newer_words() {
  local first second
  first=$(saved_at "$1")
  second=$(saved_at "$3")
  [ -n "$first" ] && [ -n "$second" ] || return 0
  # Year first: the times compare as text.
  if [[ $first > $second ]]; then echo "; \"$2\" is the newer"
  elif [[ $second > $first ]]; then echo "; \"$4\" is the newer"
  else echo "; both were saved at the same minute"
  fi
}

# say_clash <name> <its name of its own> <target> <target as said>: the one
# line on a name kept twice, the game folder's entry beside the kept one.
say_clash() {
  local theirs="as $here held it"
  # A save folder made again in the game folder, not linked, is both places.
  [ "$4" != "$here" ] || theirs="as a start moved it out of there"
  echo "$4 holds \"$1\" twice: \"$1\" as it was kept there, \"$2\" $theirs$(newer_words "$3/$1" "$1" "$3/$2" "$2")." >&2
}

# say_set_aside <name> <where the cut start's copy went>: the line on a name
# the game saved again after a start cut short had copied it.
say_set_aside() {
  echo "$there holds \"$1\" twice: \"$1\" as $here held it, \"${2##*/}\" as a start cut short had copied it" \
    "from there before$(newer_words "$there/$1" "$1" "$2" "${2##*/}")." >&2
}

# tidy_game_work <folder>: the game's working folders in it, by the game's own
# rule: one a game still writes (held) is left to it; one nobody holds is a
# save that never finished; a previous folder left aside goes back under its
# name when that is free, else it was replaced.
tidy_game_work() {
  local entry name rest owner
  entries_of "$1"
  for entry in "${entries[@]}"; do
    name=${entry##*/}
    if [[ $name == .saving%* ]]; then
      # An empty file of the name is what a lock of one gone meanwhile made
      # (flock creates what it locks): an earlier start's.
      if [ -f "$entry" ] && [ ! -L "$entry" ] && [ ! -s "$entry" ]; then discard "$entry" || true; continue; fi
      # Opened without being made: one gone meanwhile (a game's swap removing
      # what it replaced) is passed over, and unsaid: the redirections are
      # made in order, so the errors' goes first.
      if { flock -n 9; } 2>/dev/null 9<"$entry" && [ -d "$entry" ]; then discard "$entry" || true; fi
    elif [[ $name == .old%* ]]; then
      rest=${name#.old%}
      if [[ $rest == *%%* ]]; then
        entries_of "$entry"
        # A holder of anything else is the game's to look at; an empty one goes.
        [ ${#entries[@]} = 1 ] && [ -d "${entries[0]}" ] || { rmdir -- "$entry" 2>/dev/null || true; continue; }
        owner=${entries[0]##*/}
        mv -n -T -- "${entries[0]}" "$1/$owner" 2>/dev/null || true
      else
        owner=${rest%%%*}
        mv -n -T -- "$entry" "$1/$owner" 2>/dev/null || true
      fi
      [ ! -e "$entry" ] || discard "$entry" || true
    fi
  done
}

# exchange <path> <path>: the two change places in one step, where the file
# system offers it. 1 otherwise.
exchange() {
  perl -e 'require "syscall.ph"; exit(syscall(&SYS_renameat2, -100, $ARGV[0], -100, $ARGV[1], 2) == 0 ? 0 : 1)' \
    -- "$1" "$2" 2>/dev/null
}

# move_in: copies every entry of the game folder's save folder not kept alike
# yet into the kept folder, then puts a link to it in the save folder's
# place. A failure leaves the save folder where it was, said. What it found
# alike or placed is left in known_place and known_stamp for the drain.
to_copy=()
declare -A known_place=() known_stamp=()
move_in() {
  local entry name unreadable moved stamp saves=()
  local -A aside_of=()
  copy=
  to_copy=()
  # Beside the folder the kept one is (a link of the player's to another
  # disk, say): a copy is renamed into place, never copied again.
  copy_parent=$(realpath -- "$there")
  copy_parent=${copy_parent%/*}
  # The game's saves into either folder wait until all is placed and linked.
  hold "$there"
  hold "$here"
  tidy_game_work "$here"
  read_records
  # The link is made first, beside the folder: a data folder that may not be
  # written stops the move before anything is copied.
  moved="$gdata/.keep_saves.$folder.out.$SRANDOM$$"
  moved_here=$moved
  if ! out=$(ln -s -T -- "$there" "$moved" 2>&1); then
    not_linked "$out"
    return
  fi
  # Each entry compared with what is kept, once: the stamp taken first, so
  # that a change meanwhile shows.
  entries_of "$here"
  stamps_of "$here"
  for entry in "${entries[@]}"; do
    name=${entry##*/}
    ! is_game_work "$name" || continue
    saves+=("$entry")
    find_place "$entry" "$there"
    known_place[$name]=$dest
    known_stamp[$name]=${stamps[$name]:-}
    aside_of[$name]=$aside
    ! exists "$dest" || [ -n "$aside" ] || continue
    to_copy+=("$entry")
  done
  for entry in "${to_copy[@]}"; do
    name=${entry##*/}
    if [ -z "$copy" ]; then
      if ! copy_folder "$copy_parent"; then
        if [ -n "$not_recorded" ]; then not_linked "$out"; else not_moved "they could not be copied to $there" "$(reason_of "$out")"; fi
        discard "$moved" || true
        return
      fi
      # The copies could be made, and not placed.
      if [ ! -w "$there" ]; then
        discard_copy
        not_moved "they could not be copied to $there" "Permission denied"
        discard "$moved" || true
        return
      fi
    fi
    if ! copy_entry "$entry"; then
      # A save the user may not read (left by a run as root, say) is named:
      # the data folder was written, it is the reading that failed.
      unreadable=$(unreadable_in "$entry")
      discard_copy
      if [ -n "$unreadable" ]; then
        say_not_moved "$unreadable cannot be read ($(reason_of "$out"))" "make it readable"
      else
        not_moved "they could not be copied to $there" "$(reason_of "$out")"
      fi
      discard "$moved" || true
      return
    fi
    pause_at copying
  done
  pause_at copied
  keep_record=yes
  stamps_of "$here"
  for entry in "${saves[@]}"; do
    name=${entry##*/}
    dest=${known_place[$name]}
    aside=${aside_of[$name]}
    stamp=${stamps[$name]:-}
    # Changed since it was compared or copied (by a game of an earlier
    # release, which takes no lock while it writes): looked at again.
    if [ "$stamp" != "${known_stamp[$name]}" ]; then
      known_stamp[$name]=$stamp
      find_place "$entry" "$there"
      [ -z "$copy" ] || ! exists "$copy/$name" || discard "$copy/$name" || true
    fi
    if ! exists "$dest" || [ -n "$aside" ]; then
      moved_to=
      if [ -n "$aside" ] && ! set_aside "$there" "$name" || ! place "$entry" "$there"; then
        discard_copy
        not_moved "they could not be copied to $there" "$(reason_of "$out")"
        discard "$moved" || true
        keep_record=
        return
      fi
      pause_at placing
      [ -z "$moved_to" ] || say_set_aside "${dest##*/}" "$moved_to"
    fi
    known_place[$name]=$dest
    [ "$dest" = "$there/$name" ] || [ -n "$aside" ] || say_clash "$name" "${dest##*/}" "$there" "$there"
  done
  keep_record=
  cut_placed=()
  discard_copy
  pause_at linking
  if ! exchange "$moved" "$here"; then
    # A file system without the exchange: the folder out of the way, the link
    # in its place, with no save folder in between; a game's save meanwhile
    # waits for the game folder's lock, held throughout.
    discard "$moved" || true
    if ! out=$(mv -T -- "$here" "$moved" 2>&1); then
      not_linked "$out"
      return
    fi
    pause_at moved
    if ! out=$(ln -s -T -- "$there" "$here" 2>&1); then
      # Made again meanwhile (by the build's step, say): when empty, it goes.
      rmdir -- "$here" 2>/dev/null && out=$(ln -s -T -- "$there" "$here" 2>&1) ||
        echo "$here could not be linked to $there ($(reason_of "$out")): the next ./run.sh tries again" >&2
    fi
  fi
  [ ! -L "$here" ] || discard_records
  pause_at linked
}

# ours: whether the game folder's link leads to the kept folder, however
# either path is spelled (a slash more or less in XDG_DATA_HOME).
ours() {
  [ "$here" -ef "$there" ] || [ "$(realpath -m -- "$here" 2>/dev/null)" = "$(realpath -m -- "$there" 2>/dev/null)" ]
}

# keep_folder: keeps the game folder's save folder $here in $there, linked.
keep_folder() {
  local out from
  known_place=()
  known_stamp=()
  moved_here=
  to_copy=()
  if [ -L "$here" ]; then
    if ours; then
      # The data folder removed since is made again, or, when it cannot be,
      # the game folder saves meanwhile.
      if [ ! -d "$here" ] && ! out=$(mkdir -p -- "$there" 2>&1); then
        { discard "$here" && mkdir -- "$here"; } 2>/dev/null || true
        not_kept "$(reason_of "$out")"
        return
      fi
    elif [ ! -e "$here" ]; then
      echo "$here is left linked to $(readlink -- "$here"), which is not there (a disk not mounted?):" \
        "nothing is saved there until it is." >&2
      return
    fi
  elif [ -e "$here" ] && [ ! -d "$here" ]; then
    echo "$here is not a folder; it is left as it is" >&2
    return
  else
    if [ ! -d "$there" ] && ! out=$(mkdir -p -- "$there" 2>&1); then
      entries_of "$here"
      to_copy=("${entries[@]}")
      if [ ${#entries[@]} -gt 0 ]; then not_moved "$there could not be made" "$(reason_of "$out")"; else not_kept "$(reason_of "$out")"; fi
      return
    fi
    # A game folder whose data folder leads into the kept one holds the kept saves themselves.
    [ ! "$here" -ef "$there" ] || return 0
    if [ -d "$here" ]; then
      move_in
    elif ! out=$(ln -s -T -- "$there" "$here" 2>&1); then
      echo "$here could not be linked to $there ($(reason_of "$out")): the next ./run.sh tries again" >&2
    fi
  fi
  # Linked, what a start cut before its exchange placed is the kept saves'.
  [ ! -L "$here" ] || discard_records
  # What is moved out, by this start or one cut short (or kept aside by an
  # earlier release's), goes where the game folder's save folder now leads.
  shopt -s nullglob
  local moved=("$gdata"/.keep_saves."$folder".out.* "$gdata"/.keep_saves."$folder".verified.*)
  shopt -u nullglob
  for from in "${moved[@]}"; do
    [ ! -L "$from" ] && [ -d "$from" ] || continue
    drain_into_place "$from"
  done
}

# drain <moved-out folder> <target folder> <target as said>: each original there is kept in
# the target, alike under its name or under one of its own, and only then
# goes; the emptied folder goes too. 1, with what failed in out, when an
# entry cannot be placed: what is not placed stays in the moved-out folder.
# Names whose originals could not be removed are added to left.
drain() {
  local from=$1 target=$2 shown=$3 real entry name equal= failed=0
  real=$target
  if [ "$target" -ef "$there" ]; then real=$there
  elif [ -L "$target" ]; then real=$(realpath -- "$target")
  fi
  copy=
  copy_parent=${real%/*}
  cut_placed=()
  # The game's saves into the target take turns with the placing.
  hold "$real"
  tidy_game_work "$from"
  entries_of "$from"
  stamps=()
  [ "$from" != "$moved_here" ] || ! [ "$target" -ef "$there" ] || stamps_of "$from"
  for entry in "${entries[@]}"; do
    name=${entry##*/}
    ! is_game_work "$name" || continue
    # Moved out by this start, found alike or placed, and unchanged since: not compared again.
    if [ -n "${known_place[$name]:-}" ] && [ -n "${stamps[$name]:-}" ] && [ "${stamps[$name]}" = "${known_stamp[$name]}" ] &&
      exists "${known_place[$name]}"; then
      dest=${known_place[$name]}
    else
      find_place "$entry" "$target"
    fi
    if ! exists "$dest"; then
      place "$entry" "$target" || { failed=1; break; }
      pause_at placing
      [ "$dest" = "$target/$name" ] || say_clash "$name" "${dest##*/}" "$target" "$shown"
    fi
    if [ -z "$equal" ]; then
      equal="$gdata/.keep_saves.$folder.equal.$SRANDOM$$"
      mkdir -- "$equal" 2>/dev/null || equal=
    fi
    # An original read-only (its folder's modes) is let go all the same: kept alike, it goes.
    if [ -z "$equal" ] ||
      ! { out=$(mv -T -- "$entry" "$equal/$name" 2>&1) ||
        out=$({ chmod u+w -- "$from" && { [ ! -d "$entry" ] || [ -L "$entry" ] || chmod u+w -- "$entry"; } &&
          mv -T -- "$entry" "$equal/$name"; } 2>&1); }; then
      left+=("$name")
      left_reason=$(reason_of "$out")
    fi
  done
  pause_at removing
  [ -z "$equal" ] || discard "$equal" || true
  discard_copy
  [ "$failed" = 0 ] || return 1
  rmdir -- "$from" 2>/dev/null || true
}

# drain_into_place <moved-out folder>: drains it where the game looks; what
# cannot be placed stays moved out, said.
drain_into_place() {
  local from=$1 shown=$here left=()
  [ -d "$here" ] || return 0
  [ ! -L "$here" ] || ! ours || shown=$there
  if drain "$from" "$here" "$shown"; then
    [ ${#left[@]} = 0 ] && return 0
    local are=are
    [ ${#left[@]} -gt 1 ] || are=is
    echo "$(names "${left[@]}")$are kept whole in $shown: their originals, moved out of $here into $from, could not" \
      "be removed ($left_reason); the next ./run.sh tries again." >&2
    return
  fi
  echo "Saves moved out of $here are in $from, and could not all be placed in $shown ($(reason_of "$out")):" \
    "the next ./run.sh places them." >&2
}

# Nothing to do, the usual start: both folders linked to the kept ones and
# nothing left by a start cut short. Told without a single command.
settled() {
  local folder left
  for folder in save pbem; do
    [ -L "$gdata/$folder" ] && [ "$gdata/$folder" -ef "$kept/$folder" ] || return 1
  done
  shopt -s nullglob dotglob
  left=("$gdata"/.keep_saves.* "$kept"/.keep_saves.*)
  shopt -u nullglob dotglob
  [ ${#left[@]} = 0 ]
}
settled && exit 0

mkdir -p -- "$gdata" "$kept" 2>/dev/null || true
hold "$game" "Waiting for another start to finish moving saves of $game"
hold "$kept" "Waiting for another start to finish moving saves into $kept"
clear_leftovers

for folder in save pbem; do
  here="$gdata/$folder"
  there="$kept/$folder"
  keep_folder
done
say_deferred
