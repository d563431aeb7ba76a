# Bash completion for est03-report. The options and the break names come from
# the program being completed (its --help and --list-breaks), so they follow
# it; the fixed value sets are the words its options take.

# COMPREPLY: the lines of standard input that start with $2, each after $1.
# (Fed by redirection, never a pipe: a pipe would set COMPREPLY in a subshell.)
_est03_report_reply()
{
    local before=$1 word=$2 line quoted
    COMPREPLY=()
    while IFS= read -r line; do
        [[ -n $line && $line == "$word"* ]] || continue
        printf -v quoted '%q' "$line"
        COMPREPLY+=("$before$quoted")
    done
}

_est03_report()
{
    local program=$1 cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    COMPREPLY=()

    # "  --name value" lines of the help: the options, and those that take a value.
    local help line options=() with_value=" "
    help=$("$program" --help 2>/dev/null)
    while IFS= read -r line; do
        [[ $line =~ ^\ \ (-[-a-z]*)(\ [^ ]+)?$ ]] || continue
        options+=("${BASH_REMATCH[1]}")
        [[ -n ${BASH_REMATCH[2]} ]] && with_value+="${BASH_REMATCH[1]} "
    done <<<"$help"

    local reply=(_est03_report_reply "" "$cur")
    case $prev in
    --break) "${reply[@]}" < <("$program" --list-breaks 2>/dev/null | cut -f1); return ;;
    --preset) "${reply[@]}" < <("$program" --list-presets 2>/dev/null | cut -f1); return ;;
    --format) "${reply[@]}" < <(printf '%s\n' csv csv-labels xlsx pdf); return ;;
    --type) "${reply[@]}" < <(printf '%s\n' synthetic analytic analytic-addressed); return ;;
    --order) "${reply[@]}" < <(printf '%s\n' code alphabetical); return ;;
    --blocked) "${reply[@]}" < <(printf '%s\n' list exclude only); return ;;
    --classes)
        # A comma-separated list: the item after the last comma.
        local head=
        [[ $cur == *,* ]] && head=${cur%,*},
        _est03_report_reply "$head" "${cur##*,}" < <(printf '%s\n' tendal desossa miudos subproduto)
        compopt -o nospace 2>/dev/null
        return
        ;;
    --db | -o)
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
        ;;
    esac
    # Any other option's value is the user's to type.
    [[ $with_value == *" $prev "* ]] && return
    [[ $cur == -* ]] && "${reply[@]}" < <(printf '%s\n' "${options[@]}")
}

complete -F _est03_report est03-report
