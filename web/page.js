var Module = { canvas: document.getElementById('screen'), page: {} };
const script = document.createElement('script');
script.src = 'tallywhirl.js';
document.body.appendChild(script);
