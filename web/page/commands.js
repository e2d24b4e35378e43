// The command line of each panel: the options of the chosen mode, the name
// as petpeek gets it, and each word quoted by the engine as a shell needs.

function commandOptions() {
  const mode = document.querySelector('input[name="mode"]:checked').value;
  if (mode === 'force') return ['-f'];
  if (mode === 'address') return ['-a', addressInput.value];
  return [];
}

// A name that starts with "-" is handed on as ./NAME, so that petpeek can
// never take it for an option; any other name goes as it is, since
// detection reads its last characters within the first 255.
function argumentFor(name) {
  return name.startsWith('-') ? './' + name : name;
}

// The words of the shown commands as the engine quotes them (shell_word,
// which puts ./ before a leading dash), each file name and option value
// asked for once: bare when no shell treats a character of it specially,
// else in single quotes, and where a byte would not show as itself (a
// newline, an escape) in the $'...' quotes of bash and zsh, which POSIX sh
// lacks, as the panel then says.
const shellWords = new Map();

function wordKey(text, optionValue) {
  return (optionValue ? 'value:' : 'name:') + text;
}

// The claims of the names, in their order, and the shell words of the
// names and values, kept; null when the worker failed.
async function askNames(names, values = []) {
  const answer = await inWorker({ job: 'names', names, values }, [], () => {}, () => true);
  if (answer.kind !== 'names') return null;
  names.forEach((name, at) => shellWords.set(wordKey(name, false), answer.words[at]));
  values.forEach((value, at) => shellWords.set(wordKey(value, true), answer.valueWords[at]));
  return answer;
}

// The option values that a command of the current mode holds.
function optionValues() {
  return commandOptions().slice(1);
}

// The command that gives the panel's report: petpeek-show, whose C64
// view the page shows; an archive's panel shows what it prints first. Words that the engine has not
// quoted yet are asked for, and the command shown once they come.
function showCommand(entry) {
  const archive = entry.archiveKind && !entry.member;
  const options = archive || entry.diskEntry ? [] : entry.options;
  const words = [[entry.runName, false], ...options.slice(1).map((value) => [value, true])];
  if (!words.every(([text, optionValue]) => shellWords.has(wordKey(text, optionValue)))) {
    const asked = entry.options;
    askNames([entry.runName], options.slice(1)).then((answer) => {
      if (answer && entry.options === asked) showCommand(entry);
    });
    return;
  }
  const name = shellWords.get(wordKey(entry.runName, false));
  // A file of a disk or a tape is the disk's entry N, whatever the mode.
  const command = entry.diskEntry ? ['petpeek-show', '--entry', String(entry.diskEntry)]
    : ['petpeek-show', ...options.slice(0, 1), ...options.slice(1).map((value) => shellWords.get(wordKey(value, true)))];
  entry.panel.querySelector('.command').textContent = [...command, name].join(' ');
  entry.panel.querySelector('.command-note').textContent = name.startsWith("$'")
    ? 'This runs in bash and zsh; for POSIX sh the file needs a name of printable characters only.' : '';
}
