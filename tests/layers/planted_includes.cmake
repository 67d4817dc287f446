# Plants wrong-way includes in a small tree and checks that the include checker fails on each,
# naming the file and the line, and lets the right-way ones through.
#   cmake -DCHECKER=cmake/CheckLayers.cmake -DWORK=<scratch dir> -P planted_includes.cmake
file(REMOVE_RECURSE "${WORK}")
function(plant path)
  string(REPLACE ";" "\n" text "${ARGN}")
  file(WRITE "${WORK}/${path}" "${text}\n")
endfunction()

plant(engine/core/Log.h "#pragma once" "#include <string>")
plant(engine/physics/Body.h "#pragma once" "#include <btBulletDynamicsCommon.h>")
plant(engine/physics/World.h "#pragma once" "#include \"engine/physics/Body.h\"")
plant(engine/render/Renderer.cpp "#include \"engine/core/Log.h\"" "" "#include \"engine/ui/Canvas.h\"")
plant(engine/ui/Canvas.h "#pragma once" "#include \"engine/render/Renderer.h\"")
plant(engine/render/Renderer.h "#pragma once")
plant(engine/sched/Routine.h "#pragma once" "#include \"engine/core/Log.h\"")
plant(engine/core/Component.h "#pragma once" "#include \"engine/sched/Routine.h\"")
plant(engine/audio/Clip.cpp "// a clip" "#include \"game/core/GameManager.h\"")
plant(engine/nav/Agent.cpp "#if __has_include(\"assets/Palette.h\")" "#endif")
plant(engine/ui/Picture.h "// shows a bunny")
plant(assets/models/Tree.cpp "#include \"engine/render/Renderer.h\"" "#include <btBulletDynamicsCommon.h>")
plant(assets/sounds/Tune.cpp "#include \"game/core/Config.h\"")
plant(game/core/Window.cpp "#include \"engine/core/Log.h\"" "" "  #  include <SDL2/SDL.h>" "#include <GLES3/gl3.h>")
plant(game/farm/Dig.cpp "#include <string>" "#include \"engine/physics/World.h\"" "#include <DetourNavMesh.h>")
plant(game/core/Fine.cpp "#include \"assets/models/Tree.h\"" "#include \"engine/ui/Canvas.h\"" "#include <glm/glm.hpp>")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECKER}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "\n${out}${err}")
message("${out}")
if(result EQUAL 0)
  message(FATAL_ERROR "the checker passed a tree with wrong-way includes")
endif()

set(expected
  "engine/audio/Clip.cpp:2: the engine may not include game/core/GameManager.h"
  "engine/nav/Agent.cpp:1: the engine may not include assets/Palette.h"
  "engine/ui/Picture.h:1: the engine may not name the game: \"bunny\""
  "engine/render/Renderer.cpp:3: engine/render may not include engine/ui/Canvas.h: the folders engine/render, engine/ui include one another in a loop"
  "engine/ui/Canvas.h:2: engine/ui may not include engine/render/Renderer.h: the folders engine/render, engine/ui include one another in a loop"
  "assets/models/Tree.cpp:2: assets/ may not include btBulletDynamicsCommon.h"
  "assets/sounds/Tune.cpp:1: assets/ may not include game/core/Config.h"
  "game/core/Window.cpp:3: game/ may not include SDL2/SDL.h"
  "game/core/Window.cpp:4: game/ may not include GLES3/gl3.h"
  "game/farm/Dig.cpp:2: game/ may not include engine/physics/World.h: it brings in btBulletDynamicsCommon.h"
  "game/farm/Dig.cpp:3: game/ may not include DetourNavMesh.h")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "missing: ${line}")
  endif()
endforeach()
# Right-way includes pass: core and sched are one folder, the game uses engine and assets.
foreach(clean "engine/core/Component.h" "engine/sched/Routine.h" "game/core/Fine.cpp" "engine/physics/World.h")
  string(FIND "${out}" "\n${clean}:" at)
  if(NOT at EQUAL -1)
    message(SEND_ERROR "a right-way include was refused in ${clean}")
  endif()
endforeach()
