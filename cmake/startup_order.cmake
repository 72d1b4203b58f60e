# The program's code laid out with the functions that a start runs side by side at its beginning.
# A start runs about a third of the code, spread over every part of it; the kernel maps a program's
# code in blocks of 64 kB or more around each first touch, so spread functions make all of it
# resident, and grouped ones only their few blocks (about 260 kB less).
# Every function goes into a section of its own, and lld places the sections of the functions named
# in cmake/startup_order.txt first, in that order; tools/startup_order.sh writes the list from a
# start of the program as built. A function missing from the list only sits elsewhere: the layout
# changes nothing that the program does. Without lld the program links as before.
option(ORRERY_STARTUP_ORDER "Lay out the functions that start-up runs together (needs lld)" ON)
set(ORRERY_STARTUP_ORDER_FILE ${PROJECT_SOURCE_DIR}/cmake/startup_order.txt)
set(ORRERY_STARTUP_ORDER_ACTIVE OFF)
if(ORRERY_STARTUP_ORDER AND NOT ORRERY_SANITIZE)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=lld" ORRERY_HAVE_LLD)
    if(ORRERY_HAVE_LLD)
        set(ORRERY_STARTUP_ORDER_ACTIVE ON)
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:-ffunction-sections>)
    endif()
endif()

# The program `target` with its start-up functions first.
function(orrery_startup_order target)
    if(NOT ORRERY_STARTUP_ORDER_ACTIVE)
        return()
    endif()
    set(optimised $<NOT:$<CONFIG:Debug>>)
    target_link_options(${target} PRIVATE
        "$<${optimised}:-fuse-ld=lld;-Wl,--symbol-ordering-file=${ORRERY_STARTUP_ORDER_FILE};-Wl,--no-warn-symbol-ordering>")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ORRERY_STARTUP_ORDER_FILE})
endfunction()
