# The JUCE modules compiled once into a static library. The system's library, the plug-in
# formats, the tests and the tools all link this one copy, so the framework is built once per
# build folder and every target sees the same configuration macros (class layouts depend on them).
add_library(borvinge_juce STATIC)
target_link_libraries(borvinge_juce
    PRIVATE
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::SYSTEM_CODECS)
target_compile_definitions(borvinge_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    INTERFACE
        $<TARGET_PROPERTY:borvinge_juce,COMPILE_DEFINITIONS>)
target_include_directories(borvinge_juce
    INTERFACE $<TARGET_PROPERTY:borvinge_juce,INCLUDE_DIRECTORIES>)
set_target_properties(borvinge_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
