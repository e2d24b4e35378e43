"""A folder handed to the page by the folder picker and by a drop: each file
under its path, its panel petpeek's."""
import os

from reports import differences


# The folder that the folder checks hand over: each file and its subfolder.
TREE = (("sample.d64", "games"), ("hello.prg", "games/more"), ("worked.sid", ""))


class Folders:
    """A folder of two levels of subfolders, beside the files."""

    def make_tree(self):
        """A folder with two levels of subfolders, beside the files."""
        tree = os.path.join(os.path.dirname(self.folder), "tree-" + os.path.basename(self.folder))
        os.makedirs(os.path.join(tree, "games", "more"))
        for name, where in TREE:
            with open(self.path(name), "rb") as source, open(os.path.join(tree, where, name), "wb") as target:
                target.write(source.read())
        return tree

    def check_tree(self, tree, what):
        panels = self.panels(len(TREE))
        top = os.path.basename(tree)
        wanted = sorted(f"{top}/{where}/{name}".replace("//", "/") for name, where in TREE)
        self.check([p["name"] for p in panels] == wanted, f"{what}: the files by path: {[p['name'] for p in panels]}")
        for panel in panels:
            for difference in differences(panel, self.args.petpeek, self.args.petpeek_show, self.folder, [],
                                          os.path.basename(panel["name"])):
                self.check(False, difference)

    def folder_picker(self, tree):
        self.step("the folder picker")
        self.clear()
        self.browser.hand_folder(tree)
        self.check_tree(tree, "the folder picker")

    def folder_drop(self, tree):
        """A folder dropped on the page. A browser's own drag of a folder
        cannot be driven headless, so the drop event carries directory
        entries shaped as the browser makes them, over the folder's files as
        the file input gives them to the page."""
        self.step("a dropped folder")
        self.clear()
        paths = [os.path.join(tree, where, name) for name, where in TREE]
        self.browser.hand_files(paths)
        self.panels(len(paths))
        top = os.path.basename(tree)
        relative = [f"{top}/{where}/{name}".replace("//", "/") for name, where in TREE]
        self.browser.js(f"window.treeFiles = Array.from(document.getElementById('files').files,"
                        f" (file, n) => [{relative!r}[n], file]);")
        self.clear()
        self.browser.js("""
            const entry = (path) => {
              const children = new Map();
              for (const [where, file] of window.treeFiles) {
                if (!where.startsWith(path + '/')) continue;
                const rest = where.slice(path.length + 1);
                const name = rest.split('/')[0];
                if (children.has(name)) continue;
                children.set(name, rest.includes('/') ? entry(path + '/' + name)
                  : { isFile: true, isDirectory: false, fullPath: '/' + where,
                      file: (done) => setTimeout(() => done(file)) });
              }
              let given = false;
              return { isFile: false, isDirectory: true, fullPath: '/' + path, createReader: () => ({
                readEntries: (done) => setTimeout(() => { done(given ? [] : [...children.values()]); given = true; }) }) };
            };
            const drop = new Event('drop', { cancelable: true });
            Object.defineProperty(drop, 'dataTransfer', { value: { items: [
              { webkitGetAsEntry: () => entry(window.treeFiles[0][0].split('/')[0]), getAsFile: () => null }] } });
            document.dispatchEvent(drop);""")
        self.check_tree(tree, "a dropped folder")
