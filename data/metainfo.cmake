# The AppStream metadata from its template. The homepage and the screenshots (under HOMEPAGE/screenshots/, made by
# `make screenshots`) are written only when a homepage is set, so that no placeholder address is ever published.
#   include() it and call ee_write_metainfo(), or run it: cmake -DIN=T -DOUT=F -DVERSION=V [-DHOMEPAGE=URL] -P it
function(ee_write_metainfo in out version homepage)
  set(links "")
  if(homepage)
    string(REPLACE "&" "&amp;" url "${homepage}")
    string(REPLACE "<" "&lt;" url "${url}")
    string(REPLACE "\"" "&quot;" url "${url}")
    string(REGEX REPLACE "/+$" "" url "${url}")
    string(APPEND links "  <url type=\"homepage\">${url}</url>\n  <screenshots>\n")
    set(default " type=\"default\"")
    foreach(shot "menu|The main menu" "easycircuit|The circuit plan editor" "easylogic|The logic simulator"
                 "resistorcolorcode4|The resistor colour code reader" "spannungsteiler|The voltage divider"
                 "stardelta|The star-delta converter")
      string(REPLACE "|" ";" shot "${shot}")
      list(GET shot 0 name)
      list(GET shot 1 caption)
      string(APPEND links "    <screenshot${default}>\n      <caption>${caption}</caption>\n"
             "      <image type=\"source\" width=\"1280\" height=\"768\">${url}/screenshots/${name}.png</image>\n"
             "    </screenshot>\n")
      set(default "")
    endforeach()
    string(APPEND links "  </screenshots>\n")
  endif()
  set(EE_METAINFO_LINKS "${links}")
  set(PROJECT_VERSION "${version}")
  configure_file("${in}" "${out}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  ee_write_metainfo("${IN}" "${OUT}" "${VERSION}" "${HOMEPAGE}")
endif()
