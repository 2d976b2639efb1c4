// dunmere-docs: writes the manual page or the bash completion of dunmere from the command
// line's own definitions, so that neither can drift from --help. Run at build time.
//   dunmere-docs man | bash

#include "cli/CommandLine.h"

#include <iostream>
#include <set>
#include <sstream>

namespace {

using dunmere::cli::CommandLine;

struct Command {
    std::string path;  // "add", "driver install"
    const CLI::App* app;
};

void Collect(const CLI::App& app, const std::string& prefix, std::vector<Command>& commands) {
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        const std::string path = prefix.empty() ? sub->get_name() : prefix + " " + sub->get_name();
        commands.push_back({path, sub});
        Collect(*sub, path, commands);
    }
}

// The options --help shows, but for --help itself: not those it hides (an empty group),
// such as --password, which is taken only to be refused.
std::vector<const CLI::Option*> OptionsOf(const CLI::App& app) {
    return app.get_options([](const CLI::Option* option) {
        if (option->get_group().empty()) return false;
        return option->get_lnames().empty() || option->get_lnames().front() != "help";
    });
}

bool TakesValue(const CLI::Option& option) { return option.get_expected_max() != 0; }

// --- the manual page ---

// Text for roff: backslashes and hyphens escaped, no line starting with a control character.
std::string Roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

std::string OptionSynopsis(const CLI::Option& option) {
    if (option.get_lnames().empty()) return "\\fI" + Roff(option.get_name()) + "\\fR";
    std::string text;
    for (const std::string& name : option.get_lnames())
        text += (text.empty() ? "" : ", ") + std::string("\\fB\\-\\-") + Roff(name) + "\\fR";
    if (TakesValue(option)) text += " \\fI" + Roff(option.get_type_name()) + "\\fR";
    return text;
}

void WriteMan(std::ostream& out, const CommandLine& line, const std::vector<Command>& commands) {
    out << ".TH DUNMERE 1 \"\" \"dunmere " << DUNMERE_VERSION << "\" \"User Commands\"\n"
        << ".SH NAME\n"
        << "dunmere \\- add, configure, show, export, check and remove ODBC data sources for "
           "Microsoft Access databases\n"
        << ".SH SYNOPSIS\n"
        << ".B dunmere\n.I command\n[\\fIoptions\\fR]\n.br\n"
        << ".B dunmere\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n"
        << ".SH DESCRIPTION\n"
        << Roff(line.app.get_description()) << "\n"
        << ".PP\nEvery command takes \\fB\\-\\-help\\fR. Passwords are read only from standard "
           "input (\\fB\\-\\-password\\-stdin\\fR), never from the command line. A flag is "
           "off unless given; \\fBconfig\\fR turns a stored one off with its \\fB\\-\\-no\\-\\fR "
           "form (\\fB\\-\\-no\\-read\\-only\\fR, \\fB\\-\\-no\\-exclusive\\fR).\n"
        << ".SH COMMANDS\n";
    for (const Command& command : commands) {
        out << ".SS \"dunmere " << Roff(command.path) << "\"\n"
            << Roff(command.app->get_description()) << "\n";
        for (const CLI::Option* option : OptionsOf(*command.app))
            out << ".TP\n"
                << OptionSynopsis(*option) << "\n"
                << Roff(option->get_description()) << "\n";
        std::string footer = command.app->get_footer();
        if (!footer.empty() && footer.front() == '\n') footer.erase(0, 1);
        if (!footer.empty()) out << ".PP\n.nf\n" << Roff(footer) << "\n.fi\n";
    }
    out << ".SH \"EXIT STATUS\"\n"
        << ".TP\n0\nsuccess (with \\fB\\-\\-detailed\\-exitcode\\fR: and nothing changed)\n"
        << ".TP\n1\nthe installer or the workgroup step refused, the DSN asked about does not "
           "exist, or it does not open (the messages on standard error)\n"
        << ".TP\n2\na usage error or bad input: nothing was written\n"
        << ".TP\n3\n\\fBadd \\-\\-check\\fR or \\fBconfig \\-\\-check\\fR: the DSN was written and "
           "stays, but it does not open; with \\fB\\-\\-detailed\\-exitcode\\fR (which excludes "
           "\\fB\\-\\-check\\fR): success, and a DSN or the driver's registration changed\n"
        << ".SH FILES\n"
        << ".TP\n\\fI~/.odbc.ini\\fR, \\fI/etc/odbc.ini\\fR\nunixODBC's user and system DSNs "
           "(ODBCINI and ODBCSYSINI choose others)\n"
        << ".TP\n\\fI/etc/odbcinst.ini\\fR\nunixODBC's drivers, where \\fBdunmere driver "
           "install\\fR "
           "registers the Access driver\n"
        << ".SH \"SEE ALSO\"\n\\fBisql\\fR(1), \\fBodbcinst\\fR(1)\n";
}

// --- the bash completion ---

std::string Words(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

void WriteBash(std::ostream& out, const CommandLine& line, const std::vector<Command>& commands) {
    std::vector<std::string> top;
    for (const Command& command : commands)
        if (command.path.find(' ') == std::string::npos) top.push_back(command.path);

    out << "# bash completion for dunmere, made from the command's own definitions.\n\n"
        << "# The DSN names of one scope (user or system) that begin with $2, as dunmere list "
           "gives\n"
        << "# them. A name is matched as plain text and offered quoted: compgen -W would expand\n"
        << "# a $ or ` in a name written into a DSN file by hand.\n"
        << "_dunmere_dsns() {\n"
        << "    local scope name rest\n"
        << "    COMPREPLY=()\n"
        << "    while IFS=$'\\t' read -r scope name rest; do\n"
        << "        [[ $scope == \"$1\" && $name == \"$2\"* ]] && COMPREPLY+=(\"$(printf '%q' "
           "\"$name\")\")\n"
        << "    done < <(dunmere list 2>/dev/null)\n"
        << "}\n\n"
        << "_dunmere() {\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        << "    local command='' scope=user positionals=0 i word options values\n"
        << "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        << "        word=${COMP_WORDS[i]}\n"
        << "        case $word in\n"
        << "            --system) scope=system ;;\n"
        << "            -*) ;;\n"
        << "            *)\n"
        << "                if [[ -z $command ]]; then command=$word\n"
        << "                elif [[ $command == driver ]]; then command=\"driver $word\"\n"
        << "                elif [[ \" $(_dunmere_values \"$command\") \" != *\" "
           "${COMP_WORDS[i-1]} \"* ]]; then\n"
        << "                    ((positionals++))\n"
        << "                fi ;;\n"
        << "        esac\n"
        << "    done\n"
        << "    if [[ -z $command ]]; then\n"
        << "        COMPREPLY=($(compgen -W \"" << Words(top)
        << " --help --version\" -- \"$cur\"))\n"
        << "        return\n"
        << "    fi\n"
        << "    values=$(_dunmere_values \"$command\")\n"
        << "    if [[ \" $values \" == *\" $prev \"* ]]; then\n"
        << "        case \"$command $prev\" in\n"
        << "            'remove --name' | 'config --name') _dunmere_dsns \"$scope\" \"$cur\" ;;\n"
        << "            *' --database' | *' --workgroup' | *' --driver' | *' --setup') "
           "COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
        << "            *' --dir') COMPREPLY=($(compgen -d -- \"$cur\")) ;;\n"
        << "            *' --action') COMPREPLY=($(compgen -W 'add config remove' -- \"$cur\")) "
           ";;\n"
        << "            *' --user-commit-sync') COMPREPLY=($(compgen -W 'yes no' -- \"$cur\")) ;;\n"
        << "        esac\n"
        << "        return\n"
        << "    fi\n"
        << "    if [[ $cur == -* ]]; then\n"
        << "        COMPREPLY=($(compgen -W \"$(_dunmere_options \"$command\")\" -- \"$cur\"))\n"
        << "        return\n"
        << "    fi\n"
        << "    case \"$command $positionals\" in\n";
    for (const Command& command : commands) {
        std::vector<std::string> subs;
        for (const Command& other : commands)
            if (other.path.rfind(command.path + " ", 0) == 0)
                subs.push_back(other.path.substr(command.path.size() + 1));
        if (!subs.empty()) {
            out << "        '" << command.path << " 0') COMPREPLY=($(compgen -W '" << Words(subs)
                << "' -- \"$cur\")) ;;\n";
            continue;
        }
        int index = 0;
        for (const CLI::Option* option : OptionsOf(*command.app)) {
            if (!option->get_lnames().empty()) continue;
            const std::string name = option->get_name();
            out << "        '" << command.path << " " << index++ << "') ";
            if (name == "NAME")
                out << "_dunmere_dsns \"$scope\" \"$cur\" ;;\n";
            else
                out << "COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n";
        }
    }
    out << "    esac\n"
        << "}\n\n"
        << "# The options of each command, and those of them that take a value.\n"
        << "_dunmere_options() {\n    case $1 in\n";
    for (const Command& command : commands) {
        std::vector<std::string> names{"--help"};
        for (const CLI::Option* option : OptionsOf(*command.app))
            for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        out << "        '" << command.path << "') echo '" << Words(names) << "' ;;\n";
    }
    out << "    esac\n}\n\n_dunmere_values() {\n    case $1 in\n";
    for (const Command& command : commands) {
        std::vector<std::string> names;
        for (const CLI::Option* option : OptionsOf(*command.app))
            if (!option->get_lnames().empty() && TakesValue(*option))
                names.push_back("--" + option->get_lnames().front());
        out << "        '" << command.path << "') echo '" << Words(names) << "' ;;\n";
    }
    out << "    esac\n}\n\ncomplete -F _dunmere dunmere\n";
    (void)line;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode != "man" && mode != "bash") {
        std::cerr << "usage: dunmere-docs man|bash\n";
        return 2;
    }
    CommandLine line;
    std::vector<Command> commands;
    Collect(line.app, "", commands);
    if (mode == "man")
        WriteMan(std::cout, line, commands);
    else
        WriteBash(std::cout, line, commands);
    return 0;
}
