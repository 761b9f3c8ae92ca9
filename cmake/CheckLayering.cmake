# Fails when the framework's core or the program's code above the framework
# includes a header of the window system or the web engine: those belong in
# framework/ui alone. The core may use GLib's own header (glib.h) and no
# other part of GLib.
#
#   cmake -DROOT=<source dir> -P cmake/CheckLayering.cmake
#
# With -DBINARY=<program> it checks instead that the program needs none of
# their libraries (the unit tests must run without them).
if(BINARY)
  find_program(READELF readelf REQUIRED)
  execute_process(COMMAND ${READELF} --dynamic ${BINARY}
                  OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${BINARY}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[(lib(gtk|gdk|webkit|javascriptcore|soup|gio|gobject)[^]]*)\\]"
         needed "${dynamic}")
  if(needed)
    string(REPLACE ";" "\n  " needed "${needed}")
    message(FATAL_ERROR "${BINARY} links window system or web engine libraries:\n  ${needed}")
  endif()
  return()
endif()

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayering.cmake needs -DROOT=<source dir>")
endif()

set(dirs framework/core app view home frame res)
set(forbidden "gtk/|gdk/|gdk-pixbuf/|webkit2/|webkit/|jsc/|JavaScriptCore/|libsoup/|gio/|glib-object\\.h|gobject/|pango/|cairo|atk/|X11/")

set(found "")
foreach(dir IN LISTS dirs)
  file(GLOB_RECURSE sources ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h.in)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${forbidden})")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name ${ROOT} ${source})
      string(STRIP "${line}" line)
      string(APPEND found "  ${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()

if(found)
  message(FATAL_ERROR "Window system or web engine headers outside framework/ui:\n${found}"
                      "Move the code that needs them to framework/ui (see HACKING.md).")
endif()
