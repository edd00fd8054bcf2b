# The tests the Windows test build leaves out, each with the reason (included by
# tests/CMakeLists.txt on Windows; README lists them too). Every other test is cross-built and
# runs under Wine with the label "windows".
set(qs_linux_only_tests
    test_configuration_rules "forks writers and waits for them (fork, waitpid), symbolic links"
    test_cli_names_and_staging "chattr +i, a tmpfs mounted full, the umask's modes (ioctl, mount)"
    test_cli_update "the stand-in updater is a shell script (tests/support/stand_in_updater.cpp)"
    test_durable_files "a full tmpfs, chattr +i, a writer killed by a signal (mount, ioctl, fork)"
    test_hostile_files "FIFOs and POSIX permissions as hostile files (sys/stat.h)"
    test_monitor_session "a flood bounded by a memory limit (setrlimit)"
    test_readme_examples "runs README's shell blocks with bash"
    test_start_program "POSIX signals and process groups of started programs"
    test_install_tree "the Linux install tree (the Windows one is the installer test's)")

set(qs_left_out)
list(LENGTH qs_linux_only_tests qs_count)
math(EXPR qs_last "${qs_count} - 1")
foreach(qs_index RANGE 0 ${qs_last} 2)
    list(GET qs_linux_only_tests ${qs_index} qs_name)
    math(EXPR qs_reason_index "${qs_index} + 1")
    list(GET qs_linux_only_tests ${qs_reason_index} qs_reason)
    list(FILTER CORE_TESTS EXCLUDE REGEX "/${qs_name}\\.cpp$")
    list(FILTER UI_TESTS EXCLUDE REGEX "/${qs_name}\\.cpp$")
    list(APPEND qs_left_out "  ${qs_name}: ${qs_reason}")
endforeach()
list(JOIN qs_left_out "\n" qs_left_out)
message(STATUS "Tests left out of the Windows build:\n${qs_left_out}")
