# Sourced by the bench scripts: "LABEL: min A  median B  max C" of the
# numbers after LABEL, and the median alone.
summary() {
  local label=$1
  shift
  printf '%s\n' "$@" | sort -g | awk -v label="$label" '{ v[NR] = $1 }
    END { printf "%s: min %s  median %s  max %s  (%d runs)\n", label, v[1], v[int((NR + 1) / 2)], v[NR], NR }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
