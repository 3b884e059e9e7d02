# Fails when an engine library links Qt, OpenSSL or a window-side library, or when a source
cmake_minimum_required(VERSION 3.25)
# of an engine folder includes a Qt, Windows or platform-layer header.
# Arguments: SOURCE_DIR, ENGINE_FOLDERS and ENGINE_LINKS (lists joined with ';').
set(failures)

foreach(link ${ENGINE_LINKS})
  if(link MATCHES "(^|::)Qt|OpenSSL|crypto|vellmoor_(platform|window|view|qdr|net)")
    list(APPEND failures "an engine library links ${link}")
  endif()
endforeach()

# Every header of the platform layer and the window-side folders, by name.
set(platform_headers)
foreach(folder platform window view qdr net)
  file(GLOB_RECURSE headers RELATIVE ${SOURCE_DIR}/${folder} ${SOURCE_DIR}/${folder}/*.h)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    list(APPEND platform_headers ${name})
  endforeach()
endforeach()

foreach(folder ${ENGINE_FOLDERS})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
      get_filename_component(name "${header}" NAME)
      if(header MATCHES "^Q[A-Za-z]*$|^Qt[A-Za-z]*/|^(windows|winsock2?|mmsystem|dsound|dplay8|bcrypt|afx[a-z]*)\\.h$|^openssl/"
         OR name IN_LIST platform_headers)
        file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
        list(APPEND failures "${where} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The engine stands on the platform:\n  ${text}")
endif()
message(STATUS "Engine layering holds: ${ENGINE_FOLDERS}")
