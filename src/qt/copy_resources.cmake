# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the resources folder into the program folder: every folder (an empty one is kept by
# its .gitkeep, which itself is not copied) and every file that changed.
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${SOURCE}/${entry}")
    file(MAKE_DIRECTORY "${DESTINATION}/${entry}")
  elseif(NOT entry MATCHES "(^|/)\\.gitkeep$")
    file(COPY_FILE "${SOURCE}/${entry}" "${DESTINATION}/${entry}" ONLY_IF_DIFFERENT)
  endif()
endforeach()
