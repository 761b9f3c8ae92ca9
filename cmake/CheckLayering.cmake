# Checks the direction of the layers, from the bottom up:
#
#   framework/core   the application framework's decisions: C++ and GLib
#   framework/ui     the framework on GTK and WebKitGTK
#   browser/rules    the browser control's decisions and texts: C++ and GLib
#   browser/         the browser control's units on GTK and WebKitGTK
#   app/ view/ home/ frame/ res/   the program, above both, with no toolkit
#
# A layer includes only from layers below it; the framework holds nothing
# of the program (no product name, no browser feature); and names with the
# framework's prefix (Afx, AFX_) are defined in the framework alone.
#
#   cmake -DROOT=<source dir> -P cmake/CheckLayering.cmake
#
# With -DBINARY=<program> it checks instead that the program needs none of
# the window system's or engine's libraries (the unit tests must run
# without them).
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

set(toolkit "gtk/|gdk/|gdk-pixbuf/|webkit2/|webkit/|jsc/|JavaScriptCore/|libsoup/|gio/|glib-object\\.h|gobject/|pango/|cairo|atk/|X11/")
set(program "app/|view/|home/|frame/|res/")
set(found "")

# Lines matching <regex> in the files under <dirs> (all files with ALL,
# otherwise the C++ sources); <advice> says where such code belongs.
function(check_lines dirs regex advice)
  cmake_parse_arguments(ARG "ALL" "" "" ${ARGN})
  set(hits "")
  foreach(dir IN LISTS dirs)
    if(ARG_ALL)
      file(GLOB_RECURSE sources ${ROOT}/${dir}/*)
    else()
      file(GLOB_RECURSE sources ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h.in)
    endif()
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH name ${ROOT} ${source})
      file(STRINGS ${source} lines REGEX "${regex}")
      foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        string(APPEND hits "  ${name}: ${line}\n")
      endforeach()
    endforeach()
  endforeach()
  if(hits)
    set(found "${found}${hits}  -> ${advice}\n" PARENT_SCOPE)
  endif()
endfunction()

set(include "^[ \t]*#[ \t]*include[ \t]*[<\"]")

check_lines("framework/core;browser/rules" "${include}(${toolkit})"
  "code that needs GTK, WebKit or GIO goes in framework/ui (the framework) or browser/ (the browser control)")
check_lines("app;view;home;frame;res" "${include}(${toolkit})"
  "the program uses no toolkit header: put that code in browser/ (a page feature) or framework/ui (a window of the framework)")
check_lines("framework" "${include}(browser/|${program})"
  "the framework knows nothing above it: the browser control's code goes in browser/, the program's in app/, view/, home/, frame/ or res/; what the framework needs from them it is given (e.g. CHtmlViewHost)")
check_lines("browser" "${include}(${program})"
  "the browser control knows nothing of the program: pass what it needs in")
check_lines("browser/rules" "${include}browser/[^r]"
  "browser/rules holds decisions and texts only; it uses no unit of browser/")

# The framework holds no product name and no browser feature, in any file.
check_lines("framework"
  "[Tt]relvane|TRELVANE|[Dd]ownload|[Ff]ind ?[Bb]ar|[Zz]oom|[Pp]op-?up [Ww]indow|[Ll]ink ?[Pp]olicy|[Ss]ite ?[Dd]ata|[Ee]rror ?[Pp]age|[Ll]oad ?[Pp]rogress|[Ee]ngine ?[Ss]tart|[Dd]irect ?[Pp]ainting"
  "the framework names no product and no browser feature: move it to browser/ or the program, or have the program pass it in"
  ALL)

# Afx and AFX_ names are the framework's: defined nowhere else.
check_lines("browser;app;view;home;frame;res"
  "^([A-Za-z_][^(=;]*[^A-Za-z0-9_])?(Afx|AFX_)[A-Za-z0-9_]*[ \t]*[(={;[]|^[ \t]*#[ \t]*define[ \t]+(Afx|AFX_)"
  "Afx and AFX_ are the framework's prefix: name it in the browser namespace or the program's own way")

if(found)
  message(FATAL_ERROR "Layering broken (see HACKING.md, \"The architecture in one picture\"):\n${found}")
endif()
