// The page's script, first of the modules that assemble_page.py joins in
// one script: the elements of web/page.html that the modules work on.

const filesInput = document.getElementById('files');
const folderInput = document.getElementById('folder');
const addressInput = document.getElementById('address');
const lowerUpperInput = document.getElementById('lower-upper');
const reports = document.getElementById('reports');
const notice = document.getElementById('notice');
const chosenNav = document.getElementById('chosen');
const fileList = document.getElementById('file-list');
const filterInput = document.getElementById('filter');
const filterCount = document.getElementById('filter-count');
const saveAllButton = document.getElementById('save-all');
const runBox = document.getElementById('run');
const progressBar = document.getElementById('progress-bar');
const progressText = document.getElementById('progress');
const panelTemplate = document.getElementById('panel');
