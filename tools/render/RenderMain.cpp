// borvinge-render: plays the processor offline and reports how it behaved.
//
//   borvinge-render [--preset N|all] [--text "..."] [--lang sv|en] [--tempo BPM]
//                   [--transport none|play|stop] [--notes 48,55,60] [--pattern SECONDS:60,62,64]
//                   [--input file.wav] [--set id=value ...] [--rate HZ] [--block N|random]
//                   [--seconds S] [--out file.wav]

#include "OfflineHost.h"
#include "engine/ParamTable.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace
{
using borvinge::testkit::RenderOptions;

// Everything the command line asked for; parseArguments fills it, and renderOne reads it and
// copies the options for each render.
struct Settings
{
    // Left unset, main passes -1 to renderOne, which then keeps the processor's starting program.
    std::optional<int> preset;
    bool allPresets = false;
    std::optional<juce::String> text;
    std::optional<bool> english;
    // Plain-unit values applied in command-line order after --lang, so a later entry for the same
    // id, or one for "lang", wins.
    std::vector<std::pair<juce::String, float>> parameterSets;
    juce::File inputFile, outputFile;
    // Handed to the testkit render; --pattern leaves placeholder events in its notes until
    // expandPattern replaces them.
    RenderOptions options;
};

void usage()
{
    std::fputs ("usage: borvinge-render [--preset N|all] [--text TEXT] [--lang sv|en] [--tempo BPM]\n"
                "                       [--transport none|play|stop] [--notes N,N,...] [--pattern SECONDS:N,N,...]\n"
                "                       [--input FILE.wav] [--set ID=VALUE]... [--rate HZ] [--block N|random]\n"
                "                       [--seconds S] [--out FILE.wav]\n",
                stderr);
}

// Prints the message and returns false, so a parser can report and bail out in one return
// statement.
bool fail (const juce::String& message)
{
    std::fprintf (stderr, "borvinge-render: %s\n", message.toRawUTF8());
    return false;
}

// Refuses any character other than digits, signs, points and exponent letters, then requires a
// finite value within lo..hi; " 60 " gives 60, "60Hz" fails the character check, and 200 fails the
// 0..127 range.
bool parseNumber (const juce::String& text, double lo, double hi, double& out)
{
    const auto t = text.trim();
    if (t.isEmpty() || ! t.containsOnly ("+-.0123456789eE"))
        return false;
    out = t.getDoubleValue();
    return std::isfinite (out) && out >= lo && out <= hi;
}

// Splits on commas and appends each number, truncated toward zero (60.9 becomes 60); one bad entry
// or an empty list fails the whole call. Because it appends, repeated --notes options add up.
bool parseNoteList (const juce::String& text, std::vector<int>& notes)
{
    juce::StringArray parts;
    parts.addTokens (text, ",", {});
    for (const auto& p : parts)
    {
        double v = 0.0;
        if (! parseNumber (p, 0.0, 127.0, v))
            return false;
        notes.push_back (static_cast<int> (v));
    }
    return ! notes.empty();
}

// Every option except --help takes the next argument as its value, and the first bad option stops
// parsing. Held notes are collected apart and turned into events only after the loop, once the
// final --seconds is known.
bool parseArguments (int argc, char** argv, Settings& s)
{
    std::vector<int> held;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg { juce::CharPointer_UTF8 (argv[i]) };
        const bool hasValue = i + 1 < argc;
        const juce::String value = hasValue ? juce::String (juce::CharPointer_UTF8 (argv[i + 1])) : juce::String();
        double number = 0.0;

        if (arg == "--help" || arg == "-h")
        {
            usage();
            std::exit (0);
        }
        // Checked before the option is recognised, so an unknown last argument is reported as
        // missing its value.
        if (! hasValue)
            return fail ("missing value after " + arg);
        // Consumes the value so the loop resumes at the next option.
        ++i;

        if (arg == "--preset")
        {
            if (value == "all")
                s.allPresets = true;
            else if (parseNumber (value, 0.0, 1.0e6, number))
                s.preset = static_cast<int> (number);
            else
                return fail ("--preset wants a preset number or 'all', not '" + value + "'");
        }
        else if (arg == "--text")
            s.text = value;
        else if (arg == "--lang")
        {
            if (value != "sv" && value != "en")
                return fail ("--lang wants 'sv' or 'en'");
            s.english = value == "en";
        }
        else if (arg == "--tempo")
        {
            if (! parseNumber (value, 1.0, 1000.0, number))
                return fail ("--tempo wants beats per minute between 1 and 1000");
            s.options.hostBpm = number;
            // A tempo implies a host; options apply in order, so --transport none after --tempo
            // removes the host again.
            s.options.hostPresent = true;
        }
        else if (arg == "--transport")
        {
            if (value == "none")
                s.options.hostPresent = false;
            else if (value == "play" || value == "stop")
            {
                s.options.hostPresent = true;
                s.options.hostPlaying = value == "play";
            }
            else
                return fail ("--transport wants none, play or stop");
        }
        else if (arg == "--notes")
        {
            if (! parseNoteList (value, held))
                return fail ("--notes wants MIDI note numbers 0..127 separated by commas");
        }
        else if (arg == "--pattern")
        {
            const auto stepText = value.upToFirstOccurrenceOf (":", false, false);
            std::vector<int> notes;
            if (! value.contains (":") || ! parseNumber (stepText, 0.01, 60.0, number)
                || ! parseNoteList (value.fromFirstOccurrenceOf (":", false, false), notes))
                return fail ("--pattern wants SECONDS:NOTE,NOTE,... (step 0.01..60 s)");
            // Filled in once the length is known.
            s.options.notes.push_back ({ -number, notes.front(), true });
            for (size_t k = 1; k < notes.size(); ++k)
                s.options.notes.push_back ({ -number, notes[k], true });
        }
        else if (arg == "--input")
        {
            s.inputFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            if (! s.inputFile.existsAsFile())
                return fail ("cannot read the input file '" + value + "'");
        }
        else if (arg == "--set")
        {
            const auto id = value.upToFirstOccurrenceOf ("=", false, false).trim();
            const auto text = value.fromFirstOccurrenceOf ("=", false, false);
            // Needs both a known id, taken from the trimmed text before the first "=", and an "="
            // in the value.
            if (borvinge::paramIndex (id.toRawUTF8()) < 0 || ! value.contains ("="))
                return fail ("--set wants ID=VALUE with a known parameter id, not '" + value + "'");
            if (! parseNumber (text, -1.0e6, 1.0e6, number))
                return fail ("--set " + id + " wants a plain number");
            s.parameterSets.emplace_back (id, static_cast<float> (number));
        }
        else if (arg == "--rate")
        {
            if (! parseNumber (value, 1000.0, 768000.0, number))
                return fail ("--rate wants a sample rate between 1000 and 768000 Hz");
            s.options.sampleRate = number;
        }
        else if (arg == "--block")
        {
            // A fixed size sets both the block size used and the size the processor is prepared
            // for; random keeps the prepared size, which the testkit uses to bound random block
            // lengths.
            if (value == "random")
                s.options.randomBlocks = true;
            else if (parseNumber (value, 1.0, 65536.0, number))
                s.options.blockSize = s.options.preparedBlockSize = static_cast<int> (number);
            else
                return fail ("--block wants a size 1..65536 or 'random'");
        }
        else if (arg == "--seconds")
        {
            if (! parseNumber (value, 0.001, 3600.0, number))
                return fail ("--seconds wants a length between 0.001 and 3600");
            s.options.seconds = number;
        }
        else if (arg == "--out")
            s.outputFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else
            return fail ("unknown argument '" + arg + "' (try --help)");
    }

    // Each held note sounds from 0 to the end of the render, using the last --seconds given
    // whatever the argument order.
    for (int n : held)
    {
        s.options.notes.push_back ({ 0.0, n, true });
        s.options.notes.push_back ({ s.options.seconds, n, false });
    }
    return true;
}

// A --pattern arrives as placeholder events carrying the negative step length; turn it into
// one note per step, cycling through the notes, for the whole render.
void expandPattern (RenderOptions& o)
{
    // Placeholders are recognised by negative time. The step comes from the last one seen, so
    // several --pattern options share one step and cycle through all their notes together.
    std::vector<int> notes;
    double step = 0.0;
    std::vector<borvinge::testkit::NoteEvent> kept;
    for (const auto& e : o.notes)
    {
        if (e.timeSeconds < 0.0)
        {
            step = -e.timeSeconds;
            notes.push_back (e.note);
        }
        else
            kept.push_back (e);
    }
    if (! notes.empty())
    {
        size_t k = 0;
        // With a 0.5 s step over 2 s and notes 60,62, notes start at 0, 0.5, 1 and 1.5 s as 60,
        // 62, 60, 62.
        for (double t = 0.0; t < o.seconds; t += step, ++k)
        {
            const int n = notes[k % notes.size()];
            kept.push_back ({ t, n, true });
            // Each note is released after 90% of its step (0.45 s for 0.5 s), leaving a gap before
            // the next, and never after the end of the render.
            kept.push_back ({ juce::jmin (t + step * 0.9, o.seconds), n, false });
        }
    }
    // render walks events in order, so they must be sorted by time; the stable sort keeps events
    // that share a time in the order added, held notes before pattern notes.
    std::stable_sort (kept.begin(), kept.end(), [] (const auto& a, const auto& b) { return a.timeSeconds < b.timeSeconds; });
    o.notes = kept;
}

bool readInput (const juce::File& file, juce::AudioBuffer<float>& buffer)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->lengthInSamples <= 0)
        return fail ("cannot read '" + file.getFullPathName() + "' as audio");
    // Capped at 1 << 26 samples so the length fits the int the buffer takes.
    const auto length = static_cast<int> (juce::jmin<juce::int64> (reader->lengthInSamples, 1 << 26));
    // At least one channel even if the reader reports none.
    buffer.setSize (static_cast<int> (juce::jmax (1u, reader->numChannels)), length);
    reader->read (&buffer, 0, length, 0, true, true);
    return true;
}

bool writeOutput (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // The JUCE file output stream writes after any existing contents, so the old file is removed
    // first.
    file.deleteFile();
    std::unique_ptr<juce::FileOutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return fail ("cannot write '" + file.getFullPathName() + "'");
    juce::WavAudioFormat wav;
    // Always stereo, 24-bit, at the render's rate.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return fail ("cannot write a WAV file at " + juce::String (sampleRate) + " Hz");
    // Once created, the writer owns the stream; releasing only now lets the unique_ptr still free
    // it when writer creation fails.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// Builds a fresh processor for each call, so presets rendered with "all" share no state. Applies
// the preset, then --lang, then --set values, then text; returns false for a missing preset, a
// failed write or any non-finite output sample.
bool renderOne (const Settings& s, int preset, const juce::AudioBuffer<float>* input, bool writeFile)
{
    auto processor = std::make_unique<BorvingeProcessor>();
    if (preset >= 0)
    {
        if (preset >= processor->getNumPrograms())
            return fail ("there is no preset " + juce::String (preset) + " (0.."
                         + juce::String (processor->getNumPrograms() - 1) + ")");
        processor->setCurrentProgram (preset);
    }
    if (s.english.has_value())
        borvinge::testkit::setParam (*processor, "lang", *s.english ? 1.0f : 0.0f);
    for (const auto& [id, value] : s.parameterSets)
        borvinge::testkit::setParam (*processor, id.toRawUTF8(), value);
    // With only --lang given, the processor's current text is passed back through setText.
    if (s.text.has_value() || s.english.has_value())
        processor->setText (s.text.value_or (processor->currentText), false);

    auto options = s.options;
    options.input = input;
    juce::AudioBuffer<float> audio;
    // Audio is captured only when it will be written.
    const auto stats = borvinge::testkit::render (*processor, options, writeFile ? &audio : nullptr);

    // One row under the header main prints; for preset -1 the name of program 0 is shown.
    std::printf ("%5d  %9.1fx  %8.4f  %8.4f  %9lld  %s\n", preset, stats.realTimeRatio(), stats.worstBlockFraction,
                 static_cast<double> (stats.peak), static_cast<long long> (stats.nonFinite),
                 processor->getProgramName (juce::jmax (0, preset)).toRawUTF8());

    if (writeFile && ! writeOutput (s.outputFile, audio, options.sampleRate))
        return false;
    return stats.nonFinite == 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce; // message manager for the parameter objects; no window opens
    Settings s;
    if (! parseArguments (argc, argv, s))
        return 2;
    // Runs after parsing because the pattern's length depends on the final --seconds.
    expandPattern (s.options);

    juce::AudioBuffer<float> inputAudio;
    // With no --input, inputFile is still the default File, which is how its absence is detected.
    const bool hasInput = s.inputFile != juce::File();
    if (hasInput && ! readInput (s.inputFile, inputAudio))
        return 2;

    std::printf ("preset  realtime  worst-blk      peak  nonfinite  name\n");
    bool ok = true;
    if (s.allPresets)
    {
        // Used only to count the programs.
        BorvingeProcessor probe;
        // renderOne runs before && so a failing preset does not skip the rest; this mode never
        // writes a file, even with --out.
        for (int p = 0; p < probe.getNumPrograms(); ++p)
            ok = renderOne (s, p, hasInput ? &inputAudio : nullptr, false) && ok;
    }
    else
    {
        ok = renderOne (s, s.preset.value_or (-1), hasInput ? &inputAudio : nullptr, s.outputFile != juce::File());
        if (ok && s.outputFile != juce::File())
            std::printf ("wrote %s\n", s.outputFile.getFullPathName().toRawUTF8());
    }
    // 0 when every render succeeded, 1 when one failed; argument and input errors returned 2
    // above.
    return ok ? 0 : 1;
}
