# Copies the resource folders into the program tree. A folder that has no files
# yet is not in the repository at all, so each copy is conditional.
foreach(pair IN ITEMS "resources/rsc|bin/rsc" "resources/skins|bin/rsc/skins" "resources/help|help" "resources/Rates|Rates" "resources/wizard|bin/rsc/eng/wiz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(MAKE_DIRECTORY "${ROOT}/${to}")
  if(IS_DIRECTORY "${SRC}/${from}")
    file(COPY "${SRC}/${from}/" DESTINATION "${ROOT}/${to}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${ROOT}/bin/rsc/eng")
