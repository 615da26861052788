#!/usr/bin/env bash
# Checks that every library includes only itself and the layers below it:
#   tools/check-layers.sh [source-root]
# Reads each folder's #include "<layer>/..." and <layer>/... lines (tallyvane/ and brevalo/ included) and
# prints each one that reaches a layer the table below does not allow. Exit 1 if there is any.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# folder          the layers it may include besides its own
rules='
platform
app/state         platform
app/kit           state platform
app/controls      state platform
app/audio         platform
app/engine        state platform
app/testscreen    engine kit controls audio state platform
app/screens       engine kit controls audio state platform
app/shell         testscreen screens engine kit controls audio state platform tallyvane brevalo
analytics         platform
brevalo           platform
'
# Each folder's own include prefix, and every prefix a layer is reached by.
own_prefix() {
  case $1 in
    analytics) echo tallyvane ;;
    *) basename "$1" ;;
  esac
}
layers='state|kit|controls|audio|engine|testscreen|screens|shell|platform|tallyvane|brevalo'

faults=0
while read -r folder allowed; do
  [ -n "$folder" ] || continue
  if [ ! -d "$folder" ]; then
    echo "check-layers: no folder $folder" >&2
    exit 2
  fi
  allowed=" $(own_prefix "$folder") $allowed "
  while IFS= read -r hit; do
    layer=$(sed -E "s/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]([a-z]+)\/.*/\1/" <<<"$hit")
    if [[ $allowed != *" $layer "* ]]; then
      echo "$hit    ($folder may not include $layer/)"
      faults=$((faults + 1))
    fi
  done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($layers)/" "$folder" \
             --include='*.h' --include='*.hpp' --include='*.cpp' || true)
done <<<"$rules"

if [ "$faults" -gt 0 ]; then
  echo "check-layers: $faults include(s) cross the layers"
  exit 1
fi
echo "check-layers: every include keeps to its layer"
