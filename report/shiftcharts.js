// Draws the shift report's charts from the figures the page carries. No animation: the page is
// printed and looked at as it is.
(function () {
    var data = JSON.parse(document.getElementById("figures").textContent);
    Chart.defaults.animation = false;
    Chart.defaults.font.family = "'Open Sans', sans-serif";
    Chart.defaults.font.size = 10;
    var palette = ["#1f5f9e", "#2e8b57", "#8e44ad", "#d35400", "#16a085", "#7f8c8d",
        "#2c3e50", "#b7950b", "#5d6d7e", "#117864", "#6c3483", "#a04000", "#1a5276",
        "#196f3d", "#784212", "#4d5656"];
    var sets = [];
    data.stations.forEach(function (station, k) {
        sets.push({ label: station + " — " + data.text.ok, data: data.ok[k], stack: station,
            backgroundColor: palette[k % palette.length] });
        sets.push({ label: station + " — " + data.text.failed, data: data.failed[k],
            stack: station, backgroundColor: "#c0392b" });
    });
    var common = { responsive: true, maintainAspectRatio: false,
        plugins: { legend: { position: "bottom", labels: { boxWidth: 10 } } } };
    new Chart(document.getElementById("hours"), { type: "bar",
        data: { labels: data.hours, datasets: sets },
        options: Object.assign({}, common, { scales: {
            x: { stacked: true }, y: { stacked: true, beginAtZero: true,
                title: { display: true, text: data.text.modules } } } }) });
    new Chart(document.getElementById("yield"), { type: "bar",
        data: { labels: data.yieldStations, datasets: [{ label: data.text.yield,
            data: data.yield, backgroundColor: "#2e8b57" }] },
        options: Object.assign({}, common, { indexAxis: "y", scales: {
            x: { min: 0, max: 100, title: { display: true, text: "%" } } } }) });
    // How many charts are drawn, for whoever checks the page.
    document.body.dataset.charts = Object.keys(Chart.instances).length;
    window.addEventListener("beforeprint", function () {
        for (var id in Chart.instances) Chart.instances[id].resize();
    });
}());
