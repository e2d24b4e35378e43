#!/usr/bin/env python3
"""Each manual page's synopsis and OPTIONS list the options of the
program's table, with their arguments, and petpeek-catalog's synopsis its
commands: the tables as print_option_tables prints them.
Usage: check_options.py build/tests/print_option_tables doc/"""
import re
import subprocess
import sys


def sections(page):
    """The page's sections by name, each a list of its lines."""
    found, name = {}, None
    for line in page.splitlines():
        if line.startswith('.SH '):
            name = line[4:].strip().strip('"')
            found[name] = []
        elif name:
            found[name].append(line)
    return found


def plain(line):
    """A line of troff as the words it shows: no macro, font or quote."""
    line = re.sub(r'^\.[A-Z]+\s*', '', line)
    line = re.sub(r'\\f[BIRP]', '', line).replace('\\-', '-').replace('"', ' ')
    return line


OPTION = re.compile(r'(?<![\w-])(-[-a-z0-9][-a-z0-9]*)')


def main():
    tables, folder = sys.argv[1], sys.argv[2]
    rows = subprocess.run([tables, 'manual'], check=True, capture_output=True, text=True).stdout
    programs = {}
    for row in rows.splitlines():
        program, names, argument = row.split('|')
        entry = programs.setdefault(program, {'options': set(), 'commands': set()})
        if names == 'COMMAND':
            entry['commands'].add(argument)
        else:
            entry['options'].add((frozenset(names.split(',')), argument.lower()))
    failed = False
    for program, table in sorted(programs.items()):
        with open(f'{folder}/{program}.1', encoding='utf-8') as f:
            page = sections(f.read())
        names = set().union(*(names for names, _ in table['options']))
        synopsis = ' '.join(plain(line) for line in page['SYNOPSIS'])
        # One of each option's names (--jobs, not -j as well), and no other.
        shown = set(OPTION.findall(synopsis)) - {'--'}
        lacking = [' '.join(sorted(names)) for names, _ in table['options'] if not names & shown]
        if not shown <= names or lacking:
            print(f'FAIL: {program}.1: the synopsis has {sorted(shown - names)} beyond the table, lacks {lacking}')
            failed = True
        words = set(synopsis.split())
        if not table['commands'] <= words:
            print(f'FAIL: {program}.1: the synopsis lacks the commands {sorted(table["commands"] - words)}')
            failed = True
        # Each .TP of OPTIONS: its names and its argument.
        listed = set()
        lines = page.get('OPTIONS', [])
        for at, line in enumerate(lines[:-1]):
            if line != '.TP':
                continue
            tokens = plain(lines[at + 1]).replace(',', ' ').split()
            listed.add((frozenset(t for t in tokens if t.startswith('-')),
                        ' '.join(t for t in tokens if not t.startswith('-')).lower()))
        if listed != table['options']:
            def shown_as(rows):
                return sorted(' '.join(sorted(names)) + (' ' + argument if argument else '') for names, argument in rows)
            print(f'FAIL: {program}.1: OPTIONS lists {shown_as(listed - table["options"])} beyond the table, '
                  f'lacks {shown_as(table["options"] - listed)}')
            failed = True
    if not failed:
        print('manual pages: synopses and options as the tables have them: ' + ', '.join(sorted(programs)))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
