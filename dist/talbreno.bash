# bash completion for talbreno: commands, each command's options, printer names from
# `talbreno printers`, files where a file is asked for.

_talbreno_options() {
  case "$1" in
    print) echo "-h --help -d --db --period --entity --activity --fund -p --printer -o --output --preview --force --wait" ;;
    reprint) echo "-h --help -d --db --period --entity --activity --fund -p --printer -o --output --force --wait" ;;
    printers) echo "-h --help --output" ;;
    config) echo "-h --help" ;;
    demo) echo "-h --help --db --output --make-only" ;;
    words) echo "-h --help --francs" ;;
    verify) echo "-h --help -d --db" ;;
    db) echo "-h --help create import export copy" ;;
    create) echo "-h --help" ;;
    import) echo "-h --help -d --db" ;;
    export) echo "-h --help -d --db --file" ;;
    copy) echo "-h --help" ;;
  esac
}

_talbreno() {
  local cur prev command word i
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  command=""
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case "$word" in
      print | reprint | printers | config | demo | words | verify | db | create | import | export | copy)
        command=$word ;;
    esac
  done

  case "$prev" in
    -d | --db | -o | --output)
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
    -p | --printer)
      # The printers' names are the second column of the listing; its warning goes to stderr.
      local IFS=$'\n'
      COMPREPLY=($(compgen -W "$(talbreno printers 2>/dev/null | awk '{print $2}')" -- "$cur"))
      return ;;
    --period | --entity | --fund | --activity | --wait | --file)
      return ;;
  esac

  if [[ -z "$command" ]]; then
    COMPREPLY=($(compgen -W "print reprint printers config demo words verify db --help --version" -- "$cur"))
  elif [[ "$cur" == -* || "$command" == db ]]; then
    COMPREPLY=($(compgen -W "$(_talbreno_options "$command")" -- "$cur"))
  elif [[ "$command" == create || "$command" == import || "$command" == copy ||
    "$command" == verify ]]; then
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -o filenames -F _talbreno talbreno
