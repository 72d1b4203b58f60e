# The distribution's hardening flags, as dpkg-buildflags gives them with every hardening feature
# on (stack protector, fortified functions, format checks, read-only relocations bound at start-up;
# the compiler makes position-independent executables by default). The optimisation and debugging
# flags of its answer are left to the build type. Fortified functions need optimisation, so a
# Debug or sanitizer build goes without; so does a machine without dpkg-buildflags.
option(ORRERY_HARDEN "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
find_program(ORRERY_DPKG_BUILDFLAGS dpkg-buildflags)
if(ORRERY_HARDEN AND ORRERY_DPKG_BUILDFLAGS AND NOT ORRERY_SANITIZE)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${ORRERY_DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(failed)
            set(flags "")
        endif()
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^(-O.*|-g.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
        set(ORRERY_HARDENING_${kind} ${flags})
    endforeach()
    set(optimised $<NOT:$<CONFIG:Debug>>)
    add_compile_options("$<${optimised}:${ORRERY_HARDENING_CPPFLAGS};${ORRERY_HARDENING_CXXFLAGS}>")
    add_link_options("$<${optimised}:${ORRERY_HARDENING_LDFLAGS}>")
endif()
