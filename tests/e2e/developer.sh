# Sourced by the flows that follow the game through its stderr: the progress
# lines they read are chatter, which only the "developer" section of the
# user's settings lets through (trace="1"). Needs $XDG_DATA_HOME; more
# attributes for the same section may be given (the level editor's switch).
developer_settings() {
  mkdir -p "$XDG_DATA_HOME/Braxwell/sys" &&
    printf '<?xml version="1.0" encoding="UTF-16"?><main><developer trace="1" %s/></main>' "${1:-}" |
    iconv -f UTF-8 -t UTF-16 >"$XDG_DATA_HOME/Braxwell/sys/settings.xml"
}
