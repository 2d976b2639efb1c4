#!/usr/bin/env bash
# Fails, naming file:line, on an include that goes where tools/ci/layers.txt says it never may.
#   check-layers.sh [SOURCE_DIR [TABLE]]
# An include is taken as the file it names: beside the including file (quoted form), from the
# top of the tree, or from a `search` folder of the table; one that names no file of the tree
# (a system or third-party header) is left alone.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
table=${2:-$root/tools/ci/layers.txt}
[[ -f $table ]] || { echo "check-layers: no table at $table" >&2; exit 2; }

roomNames=() roomPatterns=() searchDirs=()
declare -A never=() allowed=() allowUsed=()
while read -r kind a b rest; do
  case $kind in
    ''|'#'*) ;;
    room) roomNames+=("$a") roomPatterns+=("$b") ;;
    search) searchDirs+=("$a") ;;
    never) never["$a>$b"]=$rest ;;
    allow) allowed["$a>$b"]=1 ;;
    *) echo "check-layers: $table: unknown line '$kind $a $b $rest'" >&2; exit 2 ;;
  esac
done < "$table"
(( ${#roomNames[@]} > 0 && ${#never[@]} > 0 )) || { echo "check-layers: $table has no rooms or rules" >&2; exit 2; }

roomOf() {
  local i
  for i in "${!roomPatterns[@]}"; do
    if [[ $1 =~ ${roomPatterns[$i]} ]]; then
      room=${roomNames[$i]}
      return
    fi
  done
  room=
}

# The tree's sources: those git knows of in a clone, every file under the root otherwise.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git -C "$root" ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' '*.c' '*.cc' | sort -u)
else
  mapfile -t files < <(cd "$root" && find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.hpp' \
                         -o -name '*.cpp' -o -name '*.c' -o -name '*.cc' \) -print | sed 's|^\./||')
fi

violations=0 checked=0
for file in "${files[@]}"; do
  roomOf "$file"
  from=$room
  [[ -n $from ]] || continue
  checked=$((checked + 1))
  dir=$(dirname "$file")
  while IFS=: read -r line text; do
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\<\"])([^\>\"]+)[\>\"] ]] || continue
    form=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]}
    candidates=()
    [[ $form == '"' ]] && candidates+=("$dir/$name")
    candidates+=("$name")
    for search in "${searchDirs[@]}"; do candidates+=("$search/$name"); done
    target=
    for candidate in "${candidates[@]}"; do
      if [[ -f $root/$candidate ]]; then
        target=$(realpath -m --relative-to="$root" "$root/$candidate")
        break
      fi
    done
    [[ -n $target ]] || continue
    roomOf "$target"
    [[ -n $room ]] || continue
    if [[ -n ${never["$from>$room"]+set} ]]; then
      if [[ -n ${allowed["$file>$target"]+set} ]]; then
        allowUsed["$file>$target"]=1
        continue
      fi
      echo "$file:$line: includes $target ($from -> $room): ${never["$from>$room"]}"
      violations=$((violations + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$root/$file" || true)
done

# A way round that is no longer taken goes from the table, so that it cannot come back unseen.
for pair in "${!allowed[@]}"; do
  if [[ -z ${allowUsed["$pair"]+set} ]]; then
    echo "$table: allow ${pair%%>*} ${pair#*>}: no such include is left; take the line out"
    violations=$((violations + 1))
  fi
done

if (( checked == 0 )); then
  echo "check-layers: no file of the tree is in a room of $table" >&2
  exit 2
fi
if (( violations > 0 )); then
  echo "check-layers: $violations include(s) against the layers of $table"
  exit 1
fi
echo "check-layers: $checked files, every include within the layers"
